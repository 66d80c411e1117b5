#pragma once

// Digests: the facts of one person or one family as one short text for a
// list entry, chart box, detail pane or hover tip, in one of the output kinds
// of text/markup.h (1 RTF, 2 HTML, any other value plain text). Every fact
// text is followed by the separator, the last one too; nothing found gives
// the empty text. The digests only read the store.

#include "model/record_store.h"

#include <cstdint>
#include <string>

namespace kestrin {

// Digest flags.
namespace digest_flags {
inline constexpr uint8_t UnderlineType = 0x1;
inline constexpr uint8_t BoldType = 0x2;
inline constexpr uint8_t LineEach = 0x4;     // the output kind's line break instead of " "
inline constexpr uint8_t MarriageOnly = 0x8; // union digest: marriage and union facts alone
} // namespace digest_flags

// Birth, christening, baptism, death, cremation and burial; facts of one type
// in stored order.
std::string DigestPersonVitalFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenPerson* person);
// The other personal facts in their display order; facts of one type by date
// (undated first, equal dates in stored order).
std::string DigestPersonOtherFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenPerson* person);
// Engagement to divorce; with MarriageOnly the marriage and union facts in
// stored order.
std::string DigestFamilyUnionFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenFamily* family);
// Celebrant, witness, census and user-defined family facts.
std::string DigestFamilyOtherFacts(const FACTMULTIMAP& facts, int outputKind, uint8_t flags,
                                   const GenFamily* family);
// Two facts (value copies, normally a birth and a death) without their detail;
// a fact without a start year is left out, a fact whose date is a substitute
// without its place.
std::string DigestFactPair(int outputKind, uint8_t flags, const GenFact* first,
                           const GenFact* second);

// Negative, zero or positive as a's date sorts before, with or after b's; a
// missing fact counts as undated.
int CompareFactsByDate(const GenFact* a, const GenFact* b);

} // namespace kestrin
