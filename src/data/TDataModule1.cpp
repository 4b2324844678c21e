#include "TDataModule1.h"

TDataModule1::TDataModule1(Messages& messages, QString databasePassword, SchemaSteps steps)
    : ADOConnection1(QStringLiteral("ADOConnection1-%1").arg(quintptr(this)), messages),
      ADOConnection2(QStringLiteral("ADOConnection2-%1").arg(quintptr(this)), messages),
      ADOConnection3(QStringLiteral("ADOConnection3-%1").arg(quintptr(this)), messages),
      ADOQueryComm(ADOConnection1), ADOQueryComm2(ADOConnection2), m_messages(messages),
      m_password(std::move(databasePassword)), m_steps(std::move(steps)) {
    for (DbConnection* connection : {&ADOConnection1, &ADOConnection2, &ADOConnection3})
        connection->keepUpToDate(&m_steps);
}

void TDataModule1::openDatabase(DbConnection& connection, const QString& path) {
    connection.close();
    connection.open(path, m_password);
}

void TDataModule1::closeAll() {
    ADOQueryComm.close();
    ADOQueryComm2.close();
    ADOConnection1.close();
    ADOConnection2.close();
    ADOConnection3.close();
}
