/*
 * Builds the check lists of kinds and fields and converts their ticks to and from bit masks. The
 * names are looked up by key while a list is filled, so a change of language needs a refill.
 * Filling leaves the boxes unchecked, and the caller then sets them from its mask.
 */
#include "maintenance/ui/kind_field_lists.h"

#include "text/text_tables.h"

#include <QColor>

#include <string>

namespace kestrin {

namespace {

const QColor HeaderColour(166, 202, 240); // sky blue

QListWidgetItem* CheckItem(std::string_view key)
{
    auto* item = new QListWidgetItem(QString::fromStdString(GetGeneralStr(key)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

void FillKindList(QListWidget& list, std::span<const KindFields> kinds)
{
    list.clear();
    for (const KindFields& kind : kinds)
        list.addItem(CheckItem(kind.Header));
}

void FillFieldList(QListWidget& list, const KindFields& kind)
{
    auto* header = new QListWidgetItem(QString::fromStdString(GetGeneralStr(kind.Header)));
    // Neither selectable nor checkable, so the header cannot be picked or ticked like a field.
    header->setFlags(Qt::ItemIsEnabled);
    header->setBackground(HeaderColour);
    list.addItem(header);
    for (const std::string_view key : kind.Fields)
        list.addItem(CheckItem(key));
}

void CheckListFromMask(QListWidget& list, uint32_t mask, int first)
{
    for (int row = first; row < list.count() && row - first < 32; ++row)
        list.item(row)->setCheckState((mask >> (row - first) & 1u) ? Qt::Checked : Qt::Unchecked);
}

uint32_t MaskFromCheckList(const QListWidget& list, uint32_t mask, int first)
{
    // With first 1, row 1 checked, row 2 unchecked and no more rows, a mask of 6 becomes 5: bit 0
    // is set, bit 1 cleared and bit 2 kept. The limit of 32 keeps the shift within the mask's
    // width.
    for (int row = first; row < list.count() && row - first < 32; ++row) {
        const uint32_t bit = 1u << (row - first);
        if (list.item(row)->checkState() == Qt::Checked)
            mask |= bit;
        else
            mask &= ~bit;
    }
    return mask;
}

} // namespace kestrin
