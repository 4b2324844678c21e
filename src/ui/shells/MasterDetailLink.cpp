#include "MasterDetailLink.h"

#include "ShowErrors.h"
#include "TableModel.h"

MasterDetailLink::MasterDetailLink(TableModel* master, const QString& masterField, TableModel* detail,
                                   const QString& detailField, Messages& messages, QObject* parent)
    : QObject(parent), m_master(master), m_masterField(masterField), m_detail(detail),
      m_detailField(detailField), m_messages(messages) {
    m_master->setBeforeMove([detail] { detail->post(); });
    connect(m_master, &TableModel::currentRowChanged, this, &MasterDetailLink::follow);
    connect(m_master, &TableModel::afterPost, this, &MasterDetailLink::follow);
    connect(m_master, &TableModel::afterCancel, this, &MasterDetailLink::follow);
    connect(m_master, &TableModel::beforeEdit, this, &MasterDetailLink::closeDetail);
    connect(m_master, &TableModel::beforeInsert, this, &MasterDetailLink::closeDetail);
    connect(m_detail, &TableModel::afterPost, this, [this] {
        // Queued: the post that is ending may be the first step of 增加.
        QMetaObject::invokeMethod(this, &MasterDetailLink::rereadDetail, Qt::QueuedConnection);
    });
}

void MasterDetailLink::follow() {
    if (m_master->isEditing())
        return;
    if (!m_detail->isOpen() || m_detail->masterValue() != m_master->value(m_masterField))
        openDetail();
    emit followed();
}

void MasterDetailLink::closeDetail() {
    m_detail->cancel();
    m_detail->close();
}

void MasterDetailLink::openDetail() {
    const QVariant key = m_master->value(m_masterField);
    if (m_detail->isEditing() && !runShowingErrors(m_messages, [this] { m_detail->post(); }))
        m_detail->cancel();
    m_detail->setMasterValue(m_detailField, key);
    // Without a master row there is nothing a detail row could belong to.
    m_detail->setReadOnly(key.isNull());
    runShowingErrors(m_messages, [this] {
        m_detail->close();
        m_detail->open();
    });
}

void MasterDetailLink::rereadDetail() {
    // A row begun meanwhile (增加 posts the pending row, then inserts) must
    // not be thrown away by the re-read.
    if (m_detail->isEditing())
        return;
    runShowingErrors(m_messages, [this] { m_detail->refresh(); });
}
