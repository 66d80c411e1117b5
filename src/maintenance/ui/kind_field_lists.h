#pragma once

// The two check lists the search and global replace windows share: the
// record kinds, each with a check box, and the fields of one kind under a
// coloured line with the kind's name. A mask holds a bit per check box, the
// first box's in bit 0.

#include "model/record_fields.h"

#include <QListWidget>

#include <cstdint>
#include <span>

namespace kestrin {

// Blocks a window's list handlers while the window itself changes the lists.
class Filling
{
  public:
    explicit Filling(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Filling() { flag_ = old_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

  private:
    bool& flag_;
    bool old_;
};

// One unchecked box per kind, named in the current language.
void FillKindList(QListWidget& list, std::span<const KindFields> kinds);
// The kind's name as a header line, then an unchecked box per field.
void FillFieldList(QListWidget& list, const KindFields& kind);

// Checks the boxes from row `first` on by the mask's bits.
void CheckListFromMask(QListWidget& list, uint32_t mask, int first);
// The mask with the bits of the boxes from row `first` on set as they are
// checked; other bits are kept.
uint32_t MaskFromCheckList(const QListWidget& list, uint32_t mask, int first);

} // namespace kestrin
