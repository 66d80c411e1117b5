// Built-in English texts of the error table,
// in fill order: date entry first, then filters, spelling,
// settings, child links, files, exports, search and timeline.
// Placeholders (%s, %d, %1.1f, %0:s) are filled by FormatStr; a translation
// must keep them.
#include "text/text_tables.h"

namespace kestrin {
namespace {

// A conversion without an index takes the next argument, counted from 0: in ERR_PATREGEX_STR %s is
// argument 0 and %d argument 1. A translation that puts the position first must therefore write
// %1:d and %0:s. FormatCheckedArgs falls back to the English text when a translation drops an
// argument or changes its kind, so changing the conversions here also shuts out translations made
// for the old ones. Two keys may share a text, as the first two do, so only the key tells entries
// apart. The ERR_FILE_ texts are clauses without capital or full stop; keep new ones in that form.
constexpr TextEntry ErrEntries[] = {
    {"ERR_DATEERROR_STR", "DATE ERROR"},
    {"ERR_SINGLE_DATE_STR", "DATE ERROR"},
    {"ERR_START_DATE_STR", "START DATE ERROR"},
    {"ERR_END_DATE_STR", "END DATE ERROR"},
    {"ERR_NO_YEAR_STR", "A year is required"},
    {"ERR_NO_MONTH_STR", "A valid month is required or\n"
                         "else the day must be removed"},
    {"ERR_DAYS_TOO_BIG_STR", "The day number is too big"},
    {"ERR_MONTH_TOO_BIG_STR", "The month number is out of range"},
    {"ERR_YEAR_TOO_BIG_STR", "The year must be less than 6000"},
    {"ERR_YEAR_BETWEEN", "Years must lie between 0 and 6000\n"
                         "(or may be omitted)"},
    {"ERR_DAYS_NEGATIVE_STR", "A negative day number is invalid"},
    {"ERR_MONTH_NEGATIVE_STR", "A negative month number is invalid"},
    {"ERR_YEAR_NEGATIVE_STR", "A negative year number is invalid"},
    {"ERR_NO_STARTDATE_STR", "A start date is required."},
    {"ERR_START_NOT_END", "Start and End years cannot be equal"},
    {"ERR_PAT_METAPHONE_STR", "No alphabetic characters in name"},
    {"ERR_PAT_REGEXSURN_STR", "Error in surname filter -\n"},
    {"ERR_PAT_REGEXPLACE_STR", "Error in place name filter -\n"},
    {"ERR_PAT_REGEXCHRPOS_STR", "\n"
                                "at character position %d"},
    {"ERR_PATREGEX_STR", "Error in regular expression -\n"
                         "%s\n"
                         "at character position %d"},
    {"ERR_SPELL_NODICT_STR", "Cannot find the main spelling dictionary.\n"
                             "Spell-checking will not be available."},
    {"ERR_SPELL_SELVALID_STR", "Cannot find the main spelling dictionary.\n"
                               "Select a valid dictionary using \"Spelling Options\"."},
    {"ERR_SPELL_BADINIT_STR", "Cannot initialise the spelling checker.\n"
                              "Spell-checking will not be available."},
    {"ERR_SPELL_BADWRITE_STR", "Cannot save the custom dictionary.\n"
                               "Maybe the \"custom.dic\" file has its\n"
                               "attributes set to \"read-only\"?"},
    {"ERR_SPELL_NOERRORS_STR", "No spelling errors found."},
    {"ERR_INIREADONLY_STR", "Cannot save program settings because\n"
                            "the settings file\n"
                            "%s\n"
                            "cannot be written.\n"
                            "\n"
                            "Exit without saving the program settings?"},
    {"ERR_INIWRITE_STR", "Cannot save program settings to\n"
                         "%s\n"
                         "\n"
                         "%s"},
    {"ERR_CHILD_ISDESCENDANT", "%s\n"
                               "is a descendant of\n"
                               "%s.\n"
                               "\n"
                               "Add to family anyway?"},
    {"ERR_CHILD_ISCHILD", "%s\n"
                          "is already a child of the family"},
    {"ERR_CHILD_ISANCESTOR", "%s\n"
                             "is an ancestor of\n"
                             "%s"},
    {"ERR_CHILD_PARENT", "%s\n"
                         "is one of the parents"},
    {"ERR_DB_NOTGEDCOM_STR", "Not a valid GEDCOM file.\n"
                             "\n"
                             "See \"Last Import Report\"\n"
                             "for further information."},
    {"ERR_DB_NOTNEVRA_STR", "Not a valid Kestrin database"},
    {"ERR_NOTBITMAP_STR", "Sorry, but only JPEG, GIF, PNG and BMP\n"
                          "pictures are supported in reports"},
    {"ERR_STRIPPED_DB_STR", "The database has been \"privatised\" and\n"
                            "may be incomplete.\n"
                            "\n"
                            "Use \"Save As...\" to save to a different\n"
                            "filename. Do NOT overwrite your original\n"
                            "complete database."},
    {"ERR_UNICODEGEDCOM_STR", "The selected GEDCOM file appears to be using a form of UTF or\n"
                              "Unicode text encoding. Kestrin only supports ANSI encoding.\n"
                              "\n"
                              "Use a Unicode-aware text-editor (such as NotePad) to save the\n"
                              "file using ANSI encoding. Look for an \"Encoding\" selection box\n"
                              "near the bottom of the \"Save As...\" dialog and select \"ANSI\".\n"
                              "\n"
                              "Then reload the ANSI-encoded GEDCOM file into Kestrin."},
    {"ERR_CSVSAVEERROR", "An error occurred while exporting the\n"
                         "CSV files. One or more of the files may\n"
                         "be missing or incomplete.\n"
                         "(Make sure the destination is not full\n"
                         "or marked as \"read-only\")"},
    {"ERR_PATREGEX_LIMIT_STR", "The regular expression needs too much work on some records "
                               "(%s).\n"
                               "The search was stopped; simplify the expression and try again."},
    {"ERR_SRCHITEMMEM_STR", "Bugger! Unable to allocate search result memory"},
    {"ERR_INIWEBEXCEPTION", "Cannot save the Web Page Setup settings.\n"
                            "Maybe the \"Kestrin.INI\" settings file has\n"
                            "its attributes set to \"read-only\"?"},
    {"ERR_NOTAPPLICATION_STR", "File is not an \"application\"."},
    {"ERR_TOOLSMENUFULL", "The \"Tools\" menu holds at most %d applications."},
    {"ERR_TLINENOPRGYBASE", "Huh? No base person for progeny!"},
    {"ERR_TLINENOBODY", "Huh? Selected person has vanished!"},
    {"ERR_DB_OPENFAILED", "The database \"%s\" could not be opened:\n"
                          "%s"},
    {"ERR_DB_SAVEFAILED", "The database could not be saved to \"%s\":\n"
                          "%s\n\n"
                          "The file on disk was not changed."},
    {"ERR_GED_CANNOTOPEN", "The GEDCOM file \"%s\" could not be opened."},
    {"ERR_GED_NOTGEDCOM", "\"%s\" could not be read as a GEDCOM file.\n"
                          "The import log says why. Nothing was changed."},
    {"ERR_GED_WRITEFAILED", "The GEDCOM file \"%s\" could not be written:\n"
                            "%s\n\n"
                            "Any earlier file of that name was not changed."},
    {"ERR_EXPORT_WRITEFAILED", "The file \"%s\" could not be written:\n"
                               "%s\n\n"
                               "Any earlier file of that name was not changed."},
    // Why a file could not be written, as the system said (FileErrorReason).
    {"ERR_FILE_NOFOLDER", "the folder does not exist"},
    {"ERR_FILE_NOACCESS", "you have no permission to write there,\n"
                          "or the file is read-only"},
    {"ERR_FILE_READONLYDISK", "the disk or folder can only be read"},
    {"ERR_FILE_DISKFULL", "the disk is full"},
    {"ERR_FILE_TOOLARGE", "the file would be larger than the system allows"},
    {"ERR_FILE_ISFOLDER", "a folder of that name is in the way"},
    {"ERR_FILE_INUSE", "the file is in use by another program"},
    {"ERR_LANGFILE_NOTUSED", "The language file %s was not used: %s"},
    {"ERR_LANGFILE_NOTWRITTEN", "The language file %s could not be written: %s"},
    {"ERR_NOT_ENOUGH_MEMORY", "There is not enough memory to finish this command.\n"
                              "Nothing was changed."},
    {"ERR_MEMORY_CHANGE_KEPT", "There was not enough memory to finish this command.\n"
                               "Its changes were made and stand (not saved yet); only what "
                               "was to follow them is missing."},
    {"ERR_MEMORY_LOG_MISSING", "There was not enough memory to write the log %s.\n"
                               "The changes were made and stand (not saved yet); only the log "
                               "is missing."},
};

} // namespace

// The only way to the table from outside, as ErrEntries has internal linkage. The span does not
// own the entries, but they are constants with static storage, so it stays valid for the whole run
// and can be read from several threads without a lock.
std::span<const TextEntry> ErrStringsEnglish()
{
    // The span takes its length from the array, so an entry added above is included without a
    // count to update.
    return ErrEntries;
}

} // namespace kestrin
