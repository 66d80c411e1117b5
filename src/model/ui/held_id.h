#pragma once

// The record a control stands for (its tag): the id is kept on the control
// and the record is looked up again whenever it is used, so a control never
// points into the store.

#include "model/records.h"

#include <QObject>
#include <QVariant>

namespace kestrin {

inline constexpr const char* HeldIdProperty = "kestrinRecordId";

inline void SetHeldId(QObject* control, RecordId id)
{
    control->setProperty(HeldIdProperty, QVariant::fromValue<quint32>(id));
}

inline RecordId HeldId(const QObject* control)
{
    return control->property(HeldIdProperty).value<quint32>();
}

} // namespace kestrin
