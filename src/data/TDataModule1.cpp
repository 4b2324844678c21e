/*
 * Gives the three connections names made unique by this object's address, so that several modules,
 * such as tests create, can exist side by side. It also hooks each connection to the shared
 * upgrade steps, with a callback that passes upgrade texts to upgradeNotices.
 */
#include "TDataModule1.h"

#include "Messages.h"

TDataModule1::TDataModule1(Messages& upgradeNotices, QString databasePassword, SchemaSteps steps)
    : ADOConnection1(QStringLiteral("ADOConnection1-%1").arg(quintptr(this))),
      ADOConnection2(QStringLiteral("ADOConnection2-%1").arg(quintptr(this))),
      ADOConnection3(QStringLiteral("ADOConnection3-%1").arg(quintptr(this))),
      m_password(std::move(databasePassword)), m_steps(std::move(steps)) {
    Messages* notices = &upgradeNotices;
    for (DbConnection* connection : {&ADOConnection1, &ADOConnection2, &ADOConnection3})
        connection->keepUpToDate(&m_steps, [notices](const QString& text) { notices->information(text); });
}

void TDataModule1::openDatabase(DbConnection& connection, const QString& path) {
    // Closing first lets the same connection be pointed at another file, such as after a restore.
    connection.close();
    connection.open(path, m_password);
}

void TDataModule1::closeAll() {
    ADOConnection1.close();
    ADOConnection2.close();
    ADOConnection3.close();
}
