// The four built-in word lists. Each is one comma-separated text in lower
// case; an entry may hold blanks ("en route") or dots ("a.k.a."). The text
// tables store them under OMITTED_NAMES and PLACE_PREPOSITIONS (general
// texts) and AUD_NAMEALTS and AUD_NAMEDESCRIPT (message texts), where a
// language file may replace them; these constants never change.
#pragma once

#include <string_view>

namespace kestrin {

// Words that are not names: statistics, narratives and web pages leave them
// out of given names.
inline constexpr std::string_view OmittedNamesList =
    "no-name,unknown,husband,wife,son,daughter,sibling,child,infant,stillborn,sic,the,and,first,"
    "second,third,mrs,miss,sir,living,von,van,der";

// Words a place text may begin with; such a place gets no preposition of its
// own in a narrative.
inline constexpr std::string_view PlacePrepositionsList =
    "in,on,off,at,by,of,up,down,aboard,on-board,about,above,across,after,against,along,alongside,"
    "amid,among,around,atop,behind,below,beneath,beside,between,beyond,close,en "
    "route,inside,near,next,not "
    "far,opposite,outside,over,possibly,probably,somewhere,through,toward,towards,under,underneath,"
    "upon,with,within,south of,north of,east of,west of,c/o,lost at sea";

// Words that mark an uncertain or alternative name in the audit.
inline constexpr std::string_view NameAlternativesList =
    "or,also,formerly,previously,known,aka,a.k.a.,fka,f.k.a.,nka,n.k.a.";

// Words of relationship or description that the audit flags inside a name.
inline constexpr std::string_view NameDescriptionsList =
    "father,mother,husband,wife,son,daughter,brother,sister,sibling,child,infant,stillborn";

} // namespace kestrin
