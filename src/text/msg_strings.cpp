// Built-in English texts of the message table,
// in fill order: messages, report titles and progress
// texts, logs, captions, hints and web page words.
// Placeholders (%s, %d, %1.1f, %0:s) are filled by FormatStr; a translation
// must keep them.
#include "text/text_tables.h"
#include "text/word_lists.h"

namespace kestrin {
namespace {

// Each English text is also the pattern its translation is checked against, so the number, order
// and kind of its conversions must fit the arguments the calling code passes. STAT_KIDRATIO filled
// with 1.05 reads "Ratio of males to females = 1.05 : 1". The indexed conversions of
// MSG_REL_TXTWHAT let a translation put the four arguments in another order and still match; a
// text with plain conversions must keep their order. Adjacent literals are joined with nothing
// between them, so a piece needs its own line feed or space at the end.
constexpr TextEntry MsgEntries[] = {
    {"MSG_BLANKVALUES", "Blank entries have been assigned\n"
                        "the appropriate default value."},
    {"MSG_CLRMONTH_MENUITEM", "-- Clear Month --"},
    {"MSG_NUMSELECT", "[%d selected]"},
    {"MSG_COPYRIGHT", "Copyright"},
    {"MSG_DELETENOTE", "Do you want to delete the note ID %d with detail summary\n"
                       "\"%s\" ?"},
    {"MSG_ADDNEWNOTE", "Do you want to create a new note?"},
    {"MSG_CLEANUPNOTE", "Do you want to delete all unused notes?"},
    {"MSG_ALLNAMES", "All names displayed"},
    {"MSG_DELETEREPO", "Do you want to delete repository ID %d named\n"
                       "\"%s\" ?"},
    {"MSG_ADDNEWREPO", "Do you want to create a new repository?"},
    {"MSG_CLEANUPREPO", "Do you want to delete all unused repositories?"},
    {"MSG_FILTEREDNAMES", "Filtered list displayed"},
    {"MSG_NUMBERMATCHES", "%d of %d entries"},
    {"MSG_DELETESRCE", "Do you want to delete the source ID %d with the title\n"
                       "\"%s\" ?"},
    {"MSG_ADDNEWSRCE", "Do you want to create a new source?"},
    {"MSG_CLEANUPSRCE", "Do you want to delete all unused sources?"},
    {"MSG_NODAY_NOMONTH", "No day or month was entered.\n"
                          "1st day of 1st month assumed."},
    {"MSG_ANCMODECHNG", "To switch to browser mode,\n"
                        "the chart needs to close.\n"
                        "\n"
                        "Re-open it by clicking the\n"
                        "Ancestor button again."},
    {"MSG_NODAYNUM", "No day number entered.\n"
                     "1st day of month assumed."},
    {"MSG_DELETEEXCEPTION", "Delete the exception \"%s\"?"},
    {"MSG_REMOVEAPPLICATION", "Remove the application \"%s\"?"},
    {"MSG_DESCCHARTCAPTION", "Select a Descendant"},
    {"MSG_DESCMODECHNG", "To switch to browser mode,\n"
                         "the chart needs to close.\n"
                         "\n"
                         "Re-open it by clicking the\n"
                         "Descendant button again."},
    {"MSG_DESCGENLIMIT", "(limited to %d generations)"},
    {"MSG_DESCFROMGEN", "(from %d generations)"},
    {"MSG_CLOSEMODECHNG", "To switch to browser mode,\n"
                          "the chart needs to close.\n"
                          "\n"
                          "Re-open it by clicking the\n"
                          "Close Relatives button again."},
    {"MSG_OUTPUTOPENFAIL", "Could not write to the output file %s.\n"
                           "Maybe the file is being used by another program?"},
    {"MSG_OUTPUTWRITEFAIL", "Could not write the output file %s\n"
                            "in the folder %s:\n"
                            "%s.\n\n"
                            "Any earlier file of that name was not changed."},
    {"MSG_FACTREQD", "A fact type is required\n"
                     "(top item in dialog)"},
    {"MSG_UNDATEDFACT_DROP", "Facts of this type have no place or date.\n"
                             "Remove the place and date that this fact has?"},
    {"MSG_PLACEDEF", "Filter place names by..."},
    {"MSG_PLACEALL", "NO filtering is performed, and all\n"
                     "possible entries are displayed"},
    {"MSG_PLACEREGEX", "Performs \"regular expression\" filtering"},
    {"MSG_WEB_PRGRS", "Generating web pages for person %d of %d"},
    {"MSG_PERS_DISP", "Display selected person"},
    {"MSG_SIBL_DISP", "Display selected sibling"},
    {"MSG_PTNR_DISP", "Display selected partner"},
    {"MSG_KID_DISP", "Display selected child"},
    {"MSG_NOBODY_RPT", "Nobody selected for report"},
    {"MSG_PRGM_MSG", "Program Message"},
    {"MSG_REPLACE", "Replace"},
    {"MSG_REMOVE", "Remove"},
    {"MSG_F1_HELP", "Press F1 for help"},
    {"MSG_SAVEBEFOREEXIT", "Save any changes to the current database?"},
    {"MSG_SAVEBEFOREOPEN", "Make sure you have saved the current\n"
                           "database before opening a new one.\n"
                           "\n"
                           "Do you want to continue?"},
    {"MSG_SAVEBEFORENEW", "Make sure you have saved the current\n"
                          "database before creating a new one.\n"
                          "\n"
                          "Do you want to continue?"},
    {"MSG_CHANGE_PARTNER", "Replace or remove existing partner\n"
                           "%s?"},
    {"MSG_NEW_RELATION", "The relationship of each child to the new\n"
                         "partner %s\n"
                         "has been set to \"Birth/Biological\".\n"
                         "If this is incorrect, you need to edit\n"
                         "each child to correct their relationship."},
    {"MSG_SAVEBEFOREIMPORT", "Make sure you have saved the current\n"
                             "database before importing a new one.\n"
                             "\n"
                             "Do you want to continue?"},
    {"MSG_GEDCOMOPENFAIL", "Could not open the specified GEDCOM file"},
    {"MSG_GEDCOMIMPORTLOG", "There was a GEDCOM import report generated.\n"
                            "Do you want to view it?"},
    {"MSG_GEDCOMEXPORTLOG", "There was a GEDCOM export report generated.\n"
                            "Do you want to view it?"},
    {"MSG_LOGVIEWFAIL", "The report %s could not be opened:\n"
                        "no program to show it was found.\n\n"
                        "It is in the folder %s."},
    {"MSG_GEDCOMWRITEFAIL", "Error writing to the specified GEDCOM file"},
    {"MSG_GEDCOMINCOMPLETE", "The GEDCOM file \"%s\" ends without its closing record\n"
                             "and may be incomplete.\n\n"
                             "Do you want to import it anyway?"},
    {"MSG_GEDCOMLOGFAIL", "The GEDCOM log \"%s\" could not be written:\n"
                          "%s"},
    {"MSG_DB_LOADING", "Opening the database..."},
    {"MSG_DB_SAVING", "Saving the database..."},
    {"MSG_DUPLICATEIDS", "Some items of the database were left out because another\n"
                         "item of their kind already had the same id:\n\n"
                         "%s"},
    {"MSG_DB_INUSE", "The database \"%s\" seems to be open in another copy of Kestrin\n"
                     "(computer \"%s\", process %s).\n\n"
                     "When both save it, the changes of one are lost.\n\n"
                     "Do you want to open it anyway?"},
    {"MSG_DB_CHANGEDONDISK", "The database \"%s\" was changed on the disk since it was\n"
                             "opened or last saved here, perhaps by another copy of Kestrin.\n\n"
                             "Saving over it loses those changes. Do you want to overwrite it,\n"
                             "save under another name, or cancel?"},
    {"MSG_DB_OVERWRITE", "Overwrite"},
    {"MSG_DB_SAVEELSEWHERE", "Save As..."},
    {"MSG_SAVESTRIPPED", "The database has been \"privatised\" and\n"
                         "may be incomplete.\n"
                         "\n"
                         "Do you still want to save the database?"},
    {"MSG_SNAPPEARCHNG", "Surname appearance was changed."},
    {"MSG_SNCHANGEUPPER", "All \"as entered\" surnames will be changed\n"
                          "to upper-case. This cannot be undone.\n"
                          "\n"
                          "Do you want to continue?"},
    {"MSG_SNCHANGEINITIAL", "All \"as entered\" surnames will be changed\n"
                            "to \"initial capitals\". This cannot be undone.\n"
                            "\n"
                            "Do you want to continue?"},
    {"MSG_SNFORMATUPPER", "Convert all surnames in the\n"
                          "database to upper-case?"},
    {"MSG_SNFORMATINITIAL", "Convert all surnames in the\n"
                            "database to \"initial capitals\"?"},
    {"MSG_CHILDLIST_HINT", "Double-click to display<br>child's Personal Page"},
    {"MSG_CITAT", "1 citation"},
    {"MSG_CITAT_PLURAL", "%d citations"},
    {"MSG_CITED1", "cited once"},
    {"MSG_CITED2", "cited twice"},
    {"MSG_CITEDVAR", "cited %d times"},
    {"MSG_EVRPT_BASIC", "Evidence Report"},
    {"MSG_EVRPT_BYPERSON", "Evidence by Person Report"},
    {"MSG_EVRPT_BYREFN", "Evidence by Reference Report"},
    {"MSG_NMBREVRPT_PPL", "Evidence Report (%d people)"},
    {"MSG_PRGRSEVRPT_PPL", "Evidence Report (%d of %d people)"},
    {"MSG_NMBREVRPT_REC", "Evidence Report (%d records)"},
    {"MSG_PRGRSEVRPT_REC", "Evidence Report (%d of %d records)"},
    {"MSG_LST_REPOS", "List of Repositories"},
    {"MSG_NMBRREPOS", "Repository Report (%d records)"},
    {"MSG_PRGRSREPOS", "Repository Report (%d of %d records)"},
    {"MSG_WITH_PARTNER", "With"},
    {"MSG_PSUM_BASIC", "Personal Summary"},
    {"MSG_NMBRPSUM", "Personal Summaries (%d sections)"},
    {"MSG_PRGRSPSUM", "Personal Summaries (%d of %d sections)"},
    {"MSG_FGS_BASIC", "Family Group Sheet"},
    {"MSG_NMBRFGS", "Family Group Sheets (%d sections)"},
    {"MSG_PRGRSFGS", "Family Group Sheets (%d of %d sections)"},
    {"MSG_PSUMFID", "[FID:%s%d]"},
    {"MSG_NODETAILS", "No details recorded"},
    {"MSG_REFER2PSUM", "Refer to separate Personal Summaries for personal notes and sources."},
    {"MSG_NOKIDS", "No children recorded for this family."},
    {"MSG_RPT_FILIAT", "Filiation (Child Relationship) Report"},
    {"MSG_NONE2RPT", "Nothing to report"},
    {"MSG_PARENT1", "first parent"},
    {"MSG_PARENT2", "second parent"},
    {"MSG_KID_RELN", "To %s: %s"},
    {"MSG_NOTAPPLY_ABBREV", "n.a."},
    {"MSG_SELFACT_BASIC", "%s list"},
    {"MSG_NMBRSELFACT", "Selected Fact List (%d facts)"},
    {"MSG_PRGRSSELFACT", "Selected Fact List (%d of %d facts)"},
    {"MSG_PRVCY_BASIC", "Privacy Report"},
    {"MSG_NMBRPRVCY", "Privacy Report (%d people)"},
    {"MSG_PRGRSPRVCY", "Privacy Report (%d of %d people)"},
    {"MSG_PRVCY_PTRIN", "Partner in:"},
    {"MSG_PRVCY_KIDOF", "Child of:"},
    {"MSG_DEPEND_FID", "Dependent Family FIDs"},
    {"MSG_PDGREE_BASIC", "Pedigree Chart for %s"},
    {"MSG_MORE_ANC", "More ancestors"},
    {"MSG_PDGREE_LIMIT", "The pedigree for the current person\n"
                         "has been limited to %d charts (pages)."},
    {"MSG_PDGST_BASIC", "Personal Digests (Order: %s)"},
    {"MSG_NMBRPDGST", "Personal Digests (%d people)"},
    {"MSG_PRGRSPDGST", "Personal Digests (%d of %d people)"},
    {"MSG_NMIDX_BASIC", "List of Names (Order: %s)"},
    {"MSG_NMBRNMIDX", "List of Names (%d names)"},
    {"MSG_PRGRSNMIDX", "List of Names (%d of %d names)"},
    {"MSG_CSTMRPT_NONE", "No records to report"},
    {"MSG_CSTMRPT_NOCOLS", "Choose at least one report column"},
    {"MSG_CSTMRPT_BASIC", "Custom Report (%d records)"},
    {"MSG_CSTMRPT_PER", "Custom Report (%d of %d people)"},
    {"MSG_CSTMRPT_FAM", "Custom Report (%d of %d families)"},
    {"MSG_RLTV_BASIC", "List of Relatives for %s"},
    {"MSG_NMBRRLTV", "List of Relatives (%d candidates)"},
    {"MSG_PRGRSRLTV", "List of Relatives (%d of %d candidates)"},
    {"MSG_RCOD_BASIC", "Related Cause of Death List for %s"},
    {"MSG_NMBRRCOD", "Related C of D List (%d candidates)"},
    {"MSG_PRGRSRCOD", "Related C of D List (%d of %d candidates)"},
    {"MSG_ALBUMSGENERATED", "Albums must exist (by generating\n"
                            "Personal Pages) prior to indexing.\n"
                            "\n"
                            "Proceed with album indexing?"},
    {"MSG_QUERYOUTPUTFOLDER", "Web pages will be written to the folder\n"
                              "%s.\n"
                              "\n"
                              "Proceed to generate pages?"},
    {"MSG_QUERYOUTPUTFOLDERDB", "Web pages will be written to the folder\n"
                                "%s,\n"
                                "which holds the open database. Pages replace\n"
                                "files of the same name in that folder.\n"
                                "\n"
                                "Proceed to generate pages?"},
    {"MSG_QUERYOUTPUTFOLDERFILES", "Web pages will be written to the folder\n"
                                   "%s,\n"
                                   "which holds other files. Pages replace\n"
                                   "files of the same name in that folder.\n"
                                   "\n"
                                   "Proceed to generate pages?"},
    {"MSG_NAMEINDEXOMIT", "Some names have been omitted from\n"
                          "the Surname Index web page due to\n"
                          "missing or non-alphabetic surnames.\n"
                          "\n"
                          "Use an Audit Report to identify the\n"
                          "omissions."},
    {"MSG_WEBSITECOMPLETE", "Complete web site generated"},
    {"MSG_WEBNOHOMEPAGE", "The Home link of every page's navigation bar leads to\n"
                          "index.htm, which the folder does not hold yet.\n"
                          "Write a home page of your own and save it there\n"
                          "as index.htm."},
    {"MSG_WEBNOPERSON", "There is no current person.\n"
                        "\n"
                        "No personal page was written."},
    {"MSG_WEBFOLDERBAD", "Web pages cannot be written to the folder\n"
                         "%s\n"
                         "(%s).\n"
                         "\n"
                         "No pages were written."},
    {"MSG_WEBNOFOLDER", "the folder does not exist"},
    {"MSG_WEBREADONLY", "no file can be created in it"},
    {"MSG_WEBLINKEDFOLDER", "a symbolic link stands in its place"},
    {"MSG_WEBWRITEFAIL", "%d web files could not be written:\n"
                         "%s"},
    {"MSG_WEBOUTOFMEMORY", "There was not enough memory to finish the web pages.\n"
                           "\n"
                           "%d files were written to the folder\n"
                           "%s;\n"
                           "the web site there is incomplete."},
    {"MSG_WEBOUTOFMEMORYSHORT", "There was not enough memory to finish the web pages.\n"
                                "The web site is incomplete."},
    {"MSG_WEBPIXSKIPPED", "%d pictures were left out of the web pages:\n"
                          "%s"},
    {"MSG_PIXMISSING", "the file does not exist"},
    {"MSG_PIXNOTFILE", "not a regular file"},
    {"MSG_PIXFILETOOLARGE", "the file is larger than %d MB"},
    {"MSG_PIXUNREADABLE", "the file could not be read"},
    {"MSG_PIXCUTOFF", "the file is cut off or damaged"},
    {"MSG_PIXNOPICTURE", "not a picture in a format Kestrin reads"},
    {"MSG_PIXTOOLARGE", "%d x %d pixels, more than the %d megapixels a picture may have"},
    {"MSG_PIXCLAIMS", "damaged: its header claims %d x %d pixels, more than its %d bytes can hold"},
    {"MSG_PIXNOTDECODED", "the picture could not be decoded (damaged, or too little memory)"},
    {"MSG_PIXNOTENCODED", "its thumbnail could not be made"},
    {"MSG_WEBWALKTIMEOUT", "%d ancestor charts or descendant tables took longer\n"
                           "than the time limit and were left out.\n"
                           "\n"
                           "Their pages say so."},
    {"MSG_AUDIT_BASIC", "Database Audit Report"},
    {"MSG_NMBRAUDIT", "Audit Report (%d items)"},
    {"MSG_PRGRSAUDIT", "Audit Report (%d of %d items)"},
    {"MSG_POT_ISSUE", "Potential Issue"},
    {"MSG_REL_INFO", "Related Information"},
    {"MSG_AUDIT_PAUSE", "Processing surnames (display paused)..."},
    {"MSG_DUPL_BASIC", "List of Possible Duplicates"},
    {"MSG_NMBRDUPL", "Duplicates Report (%d people)"},
    {"MSG_PRGRSDUPL", "Duplicates Report (%d of %d people)"},
    {"MSG_PROG_BASIC", "Progeny Chart for %s"},
    {"MSG_NMBRPROG", "Progeny Chart (%d candidates)"},
    {"MSG_PRGRSPROG", "Progeny Chart (%d of %d candidates)"},
    {"MSG_NOPRGNY", "No progeny recorded"},
    {"MSG_PRGNY_FN", "See also footnote"},
    {"MSG_PRGNY_KIDOF", "Child of %s"},
    {"MSG_PRGNY_SONOF", "Son of %s"},
    {"MSG_PRGNY_DGTROF", "Daughter of %s"},
    {"MSG_NRTV_SOMEKIDS", "They had %s children"},
    {"MSG_NRTV_ONEKID", "They had 1 child"},
    {"MSG_NRTV_NOKIDS", "They had no children."},
    {"MSG_NRTV_U_PTNR1", "Their partner was %s"},
    {"MSG_NRTV_M_PTNR1", "His partner was %s"},
    {"MSG_NRTV_F_PTNR1", "Her partner was %s"},
    {"MSG_NRTV_U_PTNRPLURAL", "Their partners were %s"},
    {"MSG_NRTV_M_PTNRPLURAL", "His partners were %s"},
    {"MSG_NRTV_F_PTNRPLURAL", "Her partners were %s"},
    {"MSG_NRTV_SRCEREFS", "Source References"},
    {"MSG_NRTV_2PTNR", "The partners"},
    {"MSG_NRTV_THISPERS", "This person"},
    {"MSG_NRTV_PARENT1", "the first parent"},
    {"MSG_NRTV_PARENT2", "the second parent"},
    {"MSG_NRTV_PARENTBOTH", "both parents"},
    {"MSG_NRTV_DRNGE_BETW", "between"},
    {"MSG_NRTV_DRNGE_AND", "and"},
    {"MSG_NRTV_DDUAL_ANDIN", "and in"},
    {"MSG_NRTV_DDUAL_ANDON", "and on"},
    {"MSG_NRTV_DSNGL_IN", "in"},
    {"MSG_NRTV_DSNGL_ON", "on"},
    {"MSG_NRTV_DATEAROUND", "around"},
    {"MSG_NRTV_AT_PREP", "at"},
    {"MSG_NRTV_IN_PREP", "in"},
    {"MSG_NRTV_FROM_PREP", "from"},
    {"MSG_NRTV_ANDWAS", "and was"},
    {"MSG_ALLDATES", "All Dates"},
    {"MSG_EXACTDATES", "Exact Dates Only"},
    {"MSG_SAMEDATE", "Same Date Events"},
    {"MSG_ANNIV_PLRL", "Anniversaries"},
    {"MSG_CHRONO_BASIC", "Chronology Chart"},
    {"MSG_NUMBERCHRONO", "Chronology Chart (%d events)"},
    {"MSG_PRGRSCHRONO", "Chronology Chart (%d of %d events)"},
    {"MSG_PCHRON_BASIC", "Chronology Chart (Personal)"},
    {"MSG_PCHRON_TIMELINE", "Chronology Chart (Person in History)"},
    {"MSG_NMBRPCHRON", "Chronology Chart (%d people)"},
    {"MSG_PRGRSPCHRON", "Chronology Chart (%d of %d people)"},
    {"MSG_NMBROTD", "\"On This Day\" List (%d events)"},
    {"MSG_PRGRSOTD", "\"On This Day\" List (%d of %d events)"},
    {"MSG_OTD_SIG", "File signature. Must be first line in file.\n"},
    {"MSG_BIRTHOF_KID", "Birth of child"},
    {"MSG_BIRTHOF_SON", "Birth of son"},
    {"MSG_BIRTHOF_DGTR", "Birth of daughter"},
    {"MSG_DEATHOF_KID", "Death of child"},
    {"MSG_DEATHOF_SON", "Death of son"},
    {"MSG_DEATHOF_DGTR", "Death of daughter"},
    {"MSG_DEATHOF_FAT", "Death of father"},
    {"MSG_DEATHOF_MOT", "Death of mother"},
    {"MSG_DEATHOF_PNR", "Death of partner"},
    {"MSG_BIRTHOF_SIS", "Birth of sister"},
    {"MSG_BIRTHOF_BRO", "Birth of brother"},
    {"MSG_BIRTHOF_SIB", "Birth of sibling"},
    {"MSG_DEATHOF_SIS", "Death of sister"},
    {"MSG_DEATHOF_BRO", "Death of brother"},
    {"MSG_DEATHOF_SIB", "Death of sibling"},
    {"MSG_WH3_TITLE", "Who/Where/When Report %s"},
    {"MSG_NMBRPWH3", "Who/Where/When Report (%d people)"},
    {"MSG_PRGRSPWH3", "Who/Where/When Report (%d of %d people)"},
    {"MSG_TIMLN_OF", "Timeline (Progeny of %s)"},
    {"MSG_TIMLN_BASIC", "Timeline Report"},
    {"MSG_TIMLN_TITLE", "Timeline (Order: %s)"},
    {"MSG_NUMBERTIMLN", "Timeline (%d candidates)"},
    {"MSG_PRGRSTIMLN", "Timeline (%d of %d candidates)"},
    {"MSG_PLACE_TITLE", "Event Places List"},
    {"MSG_NUMBERPLACE", "Event Places (%d events)"},
    {"MSG_PRGRSPLACE", "Event Places (%d of %d events)"},
    {"MSG_MULTIREL_TITLE", "Multi-Relationship Report"},
    {"MSG_NMBRMULREL", "Multi-Relation Report (%d records)"},
    {"MSG_PRGRSMULREL", "Multi-Relation Report (%d of %d records)"},
    {"MSG_MULTIREL_PARENT", "Multiple Parents"},
    {"MSG_MULTIREL_PARTNER", "Multiple Partners"},
    {"MSG_PINDX_TITLE", "List of People (Order: %s)"},
    {"MSG_NUMBERPINDX", "List of People (%d people)"},
    {"MSG_PRGRSPINDX", "List of People (%d of %d people)"},
    {"MSG_SOL_PPL", "List of Start-of-Line (Parent-less) People"},
    {"MSG_NOLINK_PPL", "List of Unlinked/Unrelated People"},
    {"MSG_INTRST_PPL", "People of interest"},
    {"MSG_FINDX_TITLE", "List of Families (Order: %s)"},
    {"MSG_NUMBERFINDX", "List of Families (%d families)"},
    {"MSG_PRGRSFINDX", "List of Families (%d of %d families)"},
    {"MSG_DESC_FOR", "Descendant Chart for %s"},
    {"MSG_DESCLIMIT", "This chart is limited to a maximum of %d generations."},
    {"MSG_NMBRDESC", "Descendant Chart (%d candidates)"},
    {"MSG_PRGRSDESC", "Descendant Chart (%d of %d candidates)"},
    {"MSG_AHNEN_FOR", "Ahnentafel Chart for %s"},
    {"MSG_NUMBERAHNEN", "Ahnentafel Chart (%d ancestors)"},
    {"MSG_PRGRSAHNEN", "Ahnentafel Chart (%d of %d ancestors)"},
    {"MSG_LISTATTACH", "List of Attachments"},
    {"MSG_NUMBERATTACH", "List of Attachments (%d attachments)"},
    {"MSG_PRGRSATTACH", "List of Attachments (%d of %d attachments)"},
    {"MSG_RELNCALC_TITLE", "Relationship Report"},
    {"MSG_RELNCALC_LOD", "Lines of descent..."},
    {"MSG_CONFIRM_MERGE", "This will merge identical notes, sources and repositories.\n"
                          "\n"
                          "CAUTION: There is no \"un-do\". For security, you\n"
                          "should backup your database before proceeding.\n"
                          "\n"
                          "Do you want to continue with the merge?"},
    {"MSG_MERGE_TITLE", "EVIDENCE MERGE LOG: %s"},
    {"MSG_DELEVID", "\n"
                    "Merged evidence records have been deleted from the database."},
    {"MSG_MERGELOG", "A merge report was generated.\n"
                     "Do you want to view it?"},
    {"MSG_NOMERGE", "No evidence merging was done."},
    {"MSG_BASICPRGRS", "Merging Evidence (%d items)"},
    {"MSG_MERGEPRGRS", "Merging Evidence (%d of %d items)"},
    {"MSG_ANC_NOXTRA", "Ancestor (no extra details)"},
    {"MSG_BASE_NOXTRA", "Base Person (no extra details)"},
    {"MSG_FLD_DELIM", "Field delimiter"},
    {"MSG_TXT_DELIM", "Text delimiter"},
    {"MSG_NOTSAMESEX", "The Reference and Secondary\n"
                       "people are not the same sex.\n"
                       "\n"
                       "Copy Secondary data anyway?"},
    {"MSG_CONFIRMMERGE", "Delete ALL 'Reference Person' names and\n"
                         "facts and replace them with 'Merged Data'?\n"
                         "\n"
                         "CAUTION: There is no \"un-do\"."},
    {"MSG_NOTHINGMERGE", "Nothing or nobody to merge."},
    {"MSG_MERGESAMEPERSON", "The Reference and Secondary people\n"
                            "must be two different people."},
    {"MSG_MERGEDELSECONDARY", "'Secondary Person' %s will be deleted after the merge.\n"
                              "Families, child links and attachments move to the\n"
                              "'Reference Person'; %d name(s), %d fact(s) and\n"
                              "%d repeated child link(s) are deleted."},
    {"MSG_MERGESUCCESS", "The names and/or facts for\n"
                         "%s\n"
                         "have been successfully updated."},
    {"MSG_PIDFORMAT", "PID:%d"},
    {"MSG_REMNAME", "Do you want to remove the name\n"
                    "\"%s\"?"},
    {"MSG_REMALLNAMES", "Do you want to remove all names?"},
    {"MSG_REMFACT", "Do you want to remove the\n"
                    "\"%s\" fact?"},
    {"MSG_REMALLFACTS", "Do you want to remove all facts?"},
    {"MSG_CLRPRIV", "Clear \"marked as private\" from everybody"},
    {"MSG_SETPRIV", "Set all living people to \"private\""},
    {"MSG_TAGDEAD", "Add \"Deceased\" user-defined facts to people who are likely to be dead"},
    {"MSG_NONEPRIV", "No \"presumed living\" person\n"
                     "was marked as \"private\"."},
    {"MSG_SOMEPRIV", "%d \"presumed living\" marked as \"private\".\n"
                     "\n"
                     "You can confirm privatisation results by\n"
                     "generating a Privacy research report."},
    {"MSG_NONEDEAD", "No \"presumed deceased\" person tagged."},
    {"MSG_LIVINGSTOPPED", "The check stopped before the end.\n\nNothing was changed."},
    {"MSG_SOMEDEAD", "%d tagged as \"deceased\"."},
    {"MSG_LIVINGBASIC", "Checking if \"living\" (%d total people)"},
    {"MSG_LIVINGPRGRS", "Checking if \"living\" (%d of %d people)"},
    {"MSG_DEADBASIC", "Checking if dead (%d total people)"},
    {"MSG_DEADPRGRS", "Checking if dead (%d of %d people)"},
    {"MSG_PREVIEW", "Preview"},
    {"MSG_CONFIRMUSERID", "This will overwrite ALL existing\n"
                          "User IDs in the database.\n"
                          "\n"
                          "CAUTION: There is no \"un-do\".\n"
                          "\n"
                          "Do you want to continue?"},
    {"MSG_SIDE_FATHER", "(on father's side of the family)."},
    {"MSG_SIDE_MOTHER", "(on mother's side of the family)."},
    {"MSG_ANCDESC_TIMOUT", "The collection of ancestors or descendants\n"
                           "was taking too long and has been aborted.\n"
                           "\n"
                           "Information collected may be incomplete."},
    {"MSG_REL_DLGSAME", "%s\n"
                        "Same person selected."},
    {"MSG_REL_DLGNOT", "Unable to establish any\n"
                       "blood relationship between\n"
                       "%s &&\n"
                       "%s."},
    {"MSG_REL_DLGTOOBIG", "\n"
                          "They may be separated by too many generations?"},
    {"MSG_REL_DLGWHAT", "%0:s\n"
                        "is %1:s\n"
                        "of %2:s%3:s"},
    {"MSG_REL_DLGCLOSEST", "\n"
                           "Closest common ancestor(s):\n"
                           "%s."},
    {"MSG_REL_TXTSAME", "%s - Same person selected."},
    {"MSG_REL_TXTNOT", "Unable to establish any blood relationship between %s & %s."},
    {"MSG_REL_TXTTOOBIG", "They may be separated by too many generations?"},
    {"MSG_REL_TXTWHAT", "%0:s is %1:s of %2:s%3:s"},
    {"MSG_REL_TXTCLOSEST", "\n"
                           "\n"
                           "Closest common ancestor(s): %s."},
    {"MSG_DELETEWORD", "Delete the word \"%s\"\n"
                       "from the custom dictionary?"},
    {"MSG_ADDWORD", "Add the word \"%s\"\n"
                    "to the custom dictionary?"},
    {"MSG_DUPWORD", "The word \"%s\" already\n"
                    "exists in the custom dictionary."},
    {"MSG_BADWORD", "A custom word cannot hold a comma\n"
                    "or a line break."},
    {"MSG_SEE_GEDHELP", "Refer to \"GEDCOM Append\"\n"
                        "section when help appears"},
    {"MSG_STRDLG_LBL", "Enter a text string"},
    {"MSG_SCHM_UNIQUE", "Enter a unique name for the report scheme"},
    {"MSG_RPT_UNIQUE", "Enter a unique name for the report definition"},
    {"MSG_USERFACT_TYPE", "Enter user-defined fact type"},
    {"MSG_EDITAPP_TYPE", "Application's display name"},
    {"MSG_SNEXCEP_TYPE", "Enter/edit surname exception"},
    {"MSG_HNT_BACKCAP", "Backup Reminder"},
    {"MSG_HNT_BACKTXT", "Remember to\n"
                        "backup your\n"
                        "database"},
    {"MSG_HNT_ATCHCAP", "Attachments Hint"},
    {"MSG_HNT_ATCHTXT",
     "You appear to be using a different computer from last time.\n"
     "\n"
     "You can use the Attachment Locator tool to adjust where attachments are found."},
    {"MSG_SELFACT", "Select type of fact"},
    {"MSG_NOT_APPLIC", "Not applicable for this fact"},
    {"MSG_LVE_EMPTY", "Leave empty for any place"},
    {"MSG_PRIVATE_WITHHELD", "Private information withheld"},
    {"MSG_STRIPUNUSED", "%d notes and %d sources that nothing referred to any more were deleted."},
    {"MSG_CONFIRMSTRIP", "This will strip \"private\" information\n"
                         "from the database.\n"
                         "\n"
                         "CAUTION: There is no \"un-do\".\n"
                         "\n"
                         "Do you want to continue?"},
    {"MSG_DELETEAUTOTEXT", "Delete the autotext \"%s\"?"},
    {"MSG_EXISTAUTOTEXT", "Autotext \"%s\" already exists.\n"
                          "\n"
                          "Replace it?"},
    {"MSG_EMPTYAUTOTEXT", "The Shortcut or Autotext cannot be empty."},
    {"MSG_KID_VALID", "Checking child's validity"},
    {"MSG_CHK_BYPASS", "Bypass Check"},
    {"MSG_REL_CALC", "Calculating relationship"},
    {"MSG_CALC_ABORT", "Abort Calculation"},
    {"MSG_DESC_COLCT", "Collecting descendants"},
    {"MSG_RLTV_COLCT", "Collecting relatives"},
    {"MSG_COLCT_ABORT", "Abort Collection"},
    {"MSG_WORKING", "Working"},
    {"MSG_WORK_SPELL", "Working - press 'ESC' to abort..."},
    {"MSG_ABORT_SPELL", "Incomplete (aborted)"},
    {"MSG_RPT_INCOMPLETE", "Incomplete: stopped by the user before the end"},
    {"MSG_DONE_SPELL", "Finished"},
    {"MSG_MTCH_CASE", "Match case"},
    {"MSG_IGNR_CASE", "Ignore case"},
    {"MSG_ONLY_WHOLE", "only whole words"},
    {"MSG_ANY_OCCUR", "any occurrence"},
    {"MSG_THISFACTFOR", "* \"%s\" fact for %s\n"},
    {"MSG_REPLC_COUNT1", "%d replacement done"},
    {"MSG_REPLC_COUNTS", "%d replacements done"},
    {"MSG_REPLC_NOTHING", "Nothing to replace: the text found\n"
                          "already reads as the replacement"},
    {"MSG_LOGOPENFAIL", "Could not write to the log file %s.\n"
                        "Maybe the file is being used by another program?"},
    {"MSG_IGNORE_DATES", "Ignore dates"},
    {"MSG_FIND_CONTAIN", "Search for items containing any of..."},
    {"MSG_FIND_CONTAIN_HINT", "Items must contain ANY of these factors"},
    {"MSG_FIND_REGEX_HINT", "Items must match this regular expression"},
    {"MSG_FIND_MATCH", "Search for items matching..."},
    {"MSG_FIND_NOTFND", "Search text not found"},
    {"MSG_FIND_DONE", "Finished searching text\n"
                      "%d replacements made"},
    {"MSG_FOUND_COUNT1", "%d item found"},
    {"MSG_FOUND_COUNTS", "%d items found"},
    {"MSG_SRCHRPT_TOTAL", "Search Report (%d items)"},
    {"MSG_SRCHRPT_CNT", "Search Report (%d of %d items)"},
    {"MSG_REGEX_OPT", "Regular expression"},
    {"MSG_ASCII_OPT", "Plain text"},
    {"MSG_SRCH_RSLT", "Search Results"},
    {"MSG_SRCH_CONT", "Search contained"},
    {"MSG_SRCH_NOTCONT", "Did not contain"},
    {"MSG_SRCH_DATELIMIT", "Date limits"},
    {"MSG_SRCH_IN", "Searched in"},
    {"MSG_SRCH_CASE", "Case"},
    {"MSG_CHILDOF_BRKT", "<child of>"},
    {"MSG_FOR_OWNER", "For: %s"},
    {"MSG_DOREPLACE", "Replace EVERY occurrence\n"
                      "of selected place names?"},
    {"MSG_DOREPLACE_1", "Replace EVERY occurrence\n"
                        "of selected place name?"},
    {"MSG_DOREPLACE_DEF", "Replace the selected place names?"},
    {"MSG_EMPTYPLACE", "Please enter the new place name."},
    {"MSG_NOSELECTION", "Nothing selected"},
    {"MSG_GROUPINGBASIC", "Grouping similar places (%d places)"},
    {"MSG_GROUPINGPRGRS", "Grouping similar places (%d of %d places)"},
    {"MSG_TYPEDIFFER", "The chosen attachment is not\n"
                       "the same type as the original.\n"
                       "\n"
                       "Do you want to continue?"},
    {"MSG_NOSHARECOMMN", "The missing attachments do not share\n"
                         "a common storage location/folder."},
    {"MSG_CHNGCOMMN", "Change the common location from -\n"
                      "  %s\n"
                      "\n"
                      "to the new location -\n"
                      "  %s?"},
    {"MSG_NOLOCATION", "A new storage location is required."},
    {"MSG_UNKNOWNPATH", "--unknown--"},
    {"MSG_CHNGCHCKED", "Change the locations of the \"checked\"\n"
                       "attachments to the \"found\" files?"},
    {"MSG_FIND_ATT_TOTAL", "Finding attachments (%d total attachments)"},
    {"MSG_FIND_ATT_CNT", "Finding attachments (%d of %d attachments)"},
    {"MSG_SRCH_ATT_TOTAL", "Searching for attachments (%d total)"},
    {"MSG_SRCH_ATT_CNT", "Searching for attachment (%d of %d)"},
    {"MSG_QUERYREMOVEATTACH", "Remove %s\n"
                              "from file list (only)?"},
    {"MSG_QUERYREMOVERECORD", "Remove %s\n"
                              "from people/families list (only)?"},
    {"MSG_QUERYACTION_1", "Attach %d file to\n"},
    {"MSG_QUERYACTION_PLURAL", "Attach %d files to\n"},
    {"MSG_SINGLETARGET", "person/family"},
    {"MSG_MULTITARGET", "people/families"},
    {"MSG_SEL_FILE", "selected file"},
    {"MSG_LINKNOTARGET", "The shortcut %s could not be read or\n"
                         "does not point to a file, so it was not added."},
    {"MSG_FAM_FID", "family with FID"},
    {"MSG_PER_PID", "person with PID"},
    {"MSG_SCHEME_DEL", "Delete the selected scheme"},
    {"MSG_DEFN_DEL", "Delete the selected definition"},
    {"MSG_SCHEME_NOT", "You cannot replace\n"
                       "the Default settings"},
    {"MSG_SCHEME_EXIST", "That scheme name already exists.\n"
                         "Replace its existing settings?"},
    {"MSG_SCHEME_BADNAME", "A name cannot hold \"=\" or a line break,\n"
                           "nor begin with \"[\" or \";\"."},
    {"MSG_DEFN_EXIST", "That definition name already exists.\n"
                       "Replace its existing settings?"},
    {"MSG_COLCNT_HINT", "Portrait = %d columns max.<br>Landscape = %d columns max."},
    {"MSG_SPCL_FACT", "Special fact"},
    {"MSG_MAXCOLMNS", "Maximum number of report\n"
                      "columns has been reached"},
    {"MSG_PLUSMORECOLMNS", "Choose landscape report\n"
                           "layout for %d more columns"},
    {"MSG_PERS_CUST", "Custom Personal Report"},
    {"MSG_FAM_CUST", "Custom Family Report"},
    {"MSG_SECTION_KEY", "&Section Key"},
    {"MSG_RECORD_KEY", "&Record Highlight"},
    {"MSG_SECTION_KEY_SHORT", "&Section"},
    {"MSG_RECORD_KEY_SHORT", "&Record"},
    {"MSG_REPLC_HDR", "Log of global search-and-replace changes\n"
                      "========================================\n"
                      "Search text: %s\n"
                      "Replacement text: %s\n"
                      "Options: %s\n"
                      "Total number of replacements: %d\n"
                      "Number of records changed: %d\n"
                      "==============================================\n"
                      "Summaries of all records that recorded changes\n"
                      "NOTE: Actual changes are NOT necessarily shown\n"
                      "==============================================\n"},
    {"STAT_RPT", "Personal and Family Statistics Report"},
    {"STAT_PMYRSPPL", "[&plusmn;%1.1f years, %d people]"},
    {"STAT_DEATHX12", "Age at death (excluding children under 12)"},
    {"STAT_AADCHART", "Age at death bar chart"},
    {"STAT_GVN1OR2", "All other given names occur only once or twice."},
    {"STAT_SURN1OR2", "All other surnames occur only once or twice."},
    {"STAT_KIDDEATH", "Child deaths"},
    {"STAT_KIDUNDR1", "Children under 1 year old = %d"},
    {"STAT_KIDLESS12", "Children under 12 years old = %d (includes children under 1)"},
    {"STAT_DBDIMS", "Database dimensions"},
    {"STAT_FATHAVG", "Father average = %1.1f years"},
    {"STAT_FATHAVGPLUS", "Father average = %1.1f years\t[±%1.1f years, %d children]"},
    {"STAT_FEMAVG", "Female average = %1.1f years"},
    {"STAT_FEMAVGPLUS", "Female average = %1.1f years\t[±%1.1f years, %d people]"},
    {"STAT_FERTILE", "Fertility"},
    {"STAT_HUSAVG", "Husband average = %1.1f years"},
    {"STAT_HUSAVGPLUS", "Husband average = %1.1f years\t[±%1.1f years, %d people]"},
    {"STAT_MALEAVG", "Male average = %1.1f years"},
    {"STAT_MALEAVGPLUS", "Male average = %1.1f years\t[±%1.1f years, %d people]"},
    {"STAT_MOSTKIDS", "Most children in a family = %d"},
    {"STAT_MOSTKIDSPLUS", "Most children in a family = %d\t[%s]"},
    {"STAT_FATHKIDS", "Most children of a father = %d"},
    {"STAT_FATHKIDSPLUS", "Most children of a father = %d\t[%s]"},
    {"STAT_MOTHKIDS", "Most children of a mother = %d"},
    {"STAT_MOTHKIDSPLUS", "Most children of a mother = %d\t[%s]"},
    {"STAT_MOTHAVG", "Mother average = %1.1f years"},
    {"STAT_MOTHAVGPLUS", "Mother average = %1.1f years\t[±%1.1f years, %d children]"},
    {"STAT_KIDNUM", "Number of children = %d"},
    {"STAT_FAMATTACHNUM", "Number of family attachments = %d"},
    {"STAT_FAMFACTNUM", "Number of family facts = %d"},
    {"STAT_FAMNUM", "Number of families = %d"},
    {"STAT_FEMKIDNUM", "Number of female children = %d"},
    {"STAT_MALEKIDNUM", "Number of male children = %d"},
    {"STAT_INTERKIDNUM", "Number of intersex children = %d"},
    {"STAT_NAMENUM", "Number of names = %d"},
    {"STAT_NOTENUM", "Number of notes = %d"},
    {"STAT_SURNNUM", "Number of occurrences of surnames"},
    {"STAT_SURNSEXNUM", "Number of occurrences of surnames by sex"},
    {"STAT_GVNNUM", "Number of occurrences of unique given names"},
    {"STAT_FACTNUM", "Number of occurrences of facts"},
    {"STAT_PPLNUM", "Number of people = %d"},
    {"STAT_PERATTCHNUM", "Number of personal attachments = %d"},
    {"STAT_PERFACTNUM", "Number of personal facts = %d"},
    {"STAT_HLDRNUM", "Number of repositories = %d"},
    {"STAT_SRCENUM", "Number of sources = %d"},
    {"STAT_OLDFATH", "Oldest father = %d years"},
    {"STAT_OLDFATHPLUS", "Oldest father = %d years\t[%s]"},
    {"STAT_OLDFEM", "Oldest female = %d years"},
    {"STAT_OLDFEMPLUS", "Oldest female = %d years\t[%s]"},
    {"STAT_OLDHUSB", "Oldest husband = %d years"},
    {"STAT_OLDHUSBPLUS", "Oldest husband = %d years\t[%s]"},
    {"STAT_OLDMALE", "Oldest male = %d years"},
    {"STAT_OLDMALEPLUS", "Oldest male = %d years\t[%s]"},
    {"STAT_OLDMOTH", "Oldest mother = %d years"},
    {"STAT_OLDMOTHPLUS", "Oldest mother = %d years\t[%s]"},
    {"STAT_OLDWIFE", "Oldest wife = %d years"},
    {"STAT_OLDWIFEPLUS", "Oldest wife = %d years\t[%s]"},
    {"STAT_OVRLAVG", "Overall average = %1.1f years"},
    {"STAT_OVRLAVGKIDS", "Overall average = %1.1f years\t[±%1.1f years, %d children]"},
    {"STAT_OVRLAVGPPL", "Overall average = %1.1f years\t[±%1.1f years, %d people]"},
    {"STAT_PARTAGEKIDS", "Parent's age at birth of children"},
    {"STAT_PARTAGEMAR", "Partner's age at marriage"},
    {"STAT_KIDRATIO", "Ratio of males to females = %1.2f : 1"},
    {"STAT_KIDSEX", "Sex of children"},
    {"STAT_UNIQGIVEN", "Total number of unique given names = %d"},
    {"STAT_UNIQSURN", "Total number of unique surnames = %d (%d of which occur more than twice) "
                      "from a total of %d names"},
    {"STAT_WIFEAVG", "Wife average = %1.1f years"},
    {"STAT_WIFEAVGPLUS", "Wife average = %1.1f years\t[±%1.1f years, %d people]"},
    {"STAT_FATHYNG", "Youngest father = %d years"},
    {"STAT_FATHYNGPLUS", "Youngest father = %d years\t[%s]"},
    {"STAT_FEMYNG", "Youngest female = %d years"},
    {"STAT_FEMYNGPLUS", "Youngest female = %d years\t[%s]"},
    {"STAT_HUSYNG", "Youngest husband = %d years"},
    {"STAT_HUSYNGPLUS", "Youngest husband = %d years\t[%s]"},
    {"STAT_MALEYNG", "Youngest male = %d years"},
    {"STAT_MALEYNGPLUS", "Youngest male = %d years\t[%s]"},
    {"STAT_MOTHYNG", "Youngest mother = %d years"},
    {"STAT_MOTHYNGPLUS", "Youngest mother = %d years\t[%s]"},
    {"STAT_WIFEYNG", "Youngest wife = %d years"},
    {"STAT_WIFEYNGPLUS", "Youngest wife = %d years\t[%s]"},
    {"AUD_NORESEARCHER_STR", "No researcher name"},
    {"AUD_NODBNAME_STR", "No database name"},
    {"AUD_NOSURNAME_STR", "No surname"},
    {"AUD_NONLETTER_STR", "Non-alphabetic surname"},
    {"AUD_NAMETYPE_STR", "Type of name"},
    {"AUD_MOREBIRTH_STR", "Born more than once"},
    {"AUD_MOREBAP_STR", "Baptised more than once"},
    {"AUD_MORECHRN_STR", "Christened more than once"},
    {"AUD_MOREDEATH_STR", "Died more than once"},
    {"AUD_MOREBURY_STR", "Buried more than once"},
    {"AUD_MORECREM_STR", "Cremated more than once"},
    {"AUD_BAPandCHRN_STR", "Both baptised and christened"},
    {"AUD_BAPb4BIRTH_STR", "Baptised before birth"},
    {"AUD_CHRNb4BIRTH_STR", "Christened before birth"},
    {"AUD_DIEDb4BIRTH_STR", "Died before birth"},
    {"AUD_DIEDb4BAP_STR", "Died before baptism"},
    {"AUD_DIEDb4CHRN_STR", "Died before christening"},
    {"AUD_BURYandCREM_STR", "Both buried and cremated"},
    {"AUD_BURYb4BIRTH_STR", "Buried before birth"},
    {"AUD_BURYb4BAP_STR", "Buried before baptism"},
    {"AUD_BURYb4CHRN_STR", "Buried before christening"},
    {"AUD_BURYb4DEATH_STR", "Buried before death"},
    {"AUD_CREMb4BIRTH_STR", "Cremated before birth"},
    {"AUD_CREMb4BAP_STR", "Cremated before baptism"},
    {"AUD_CREMb4CHRN_STR", "Cremated before christening"},
    {"AUD_CREMb4DEATH_STR", "Cremated before death"},
    {"AUD_LATEBAP_STR", "Late baptism"},
    {"AUD_LATECHRN_STR", "Late christening"},
    {"AUD_LATEBURY_STR", "Late burial"},
    {"AUD_LATECREM_STR", "Late cremation"},
    {"AUD_AGE_STR", "Age at death"},
    {"AUD_UNKNOWN_SEX", "Unknown birth sex"},
    {"AUD_BORN_INTERSEX", "Born intersex"},
    {"AUD_EVENTb4BIRTH", "Event before birth"},
    {"AUD_DEATHb4EVENT", "Event after death"},
    {"AUD_KID_INCONSIST", "Child dates inconsistent with parents"},
    {"AUD_KID_BADREL", "Child relationship"},
    {"AUD_KID_SURNAME", "Child and father surnames different"},
    {"AUD_COUPLE_SURNAME", "Partners have same surname"},
    {"AUD_UNION_COUNT", "Number of marriages/unions"},
    {"AUD_OFFSPRING_COUNT", "Total number of children"},
    {"AUD_MOTHERAGE", "Mother's age"},
    {"AUD_FATHERAGE", "Father's age"},
    {"AUD_KIDb4MARR_STR", "Child born before parents' marriage"},
    {"AUD_NOPARTNERS", "Family has no partners"},
    {"AUD_ONEPARTNER", "Family has only one partner"},
    {"AUD_SAMEPARTNER", "Prime and Partner are the same person"},
    {"AUD_SPOUSE_INCONSIST", "Partner's dates are inconsistent"},
    {"AUD_PARTNERAGE", "Partner's age"},
    {"AUD_AGEDIFFN", "Partners' age difference"},
    {"AUD_CHILDAGESPAN", "Age span of children"},
    {"AUD_LATECHILD", "Late birth of first child"},
    {"AUD_CHILDAGEDIFF", "Children born less than 10 months apart"},
    {"AUD_SAMESEX", "Same-sex couple"},
    {"AUD_DIVCb4MARR_STR", "Couple break-up before union"},
    {"AUD_EVENTb4PARTBIRTH", "Event before birth of partner"},
    {"AUD_PARTDEATHb4EVENT", "Event after death of partner"},
    {"AUD_DUPFAMILIES", "Duplicate families for couple"},
    {"AUD_UNUSEDNOTES", "Unused notes"},
    {"AUD_UNUSEDSOURCES", "Unused sources"},
    {"AUD_UNUSEDHOLDERS", "Unused repositories"},
    {"AUD_ATTACHGONE", "Missing attachment"},
    {"AUD_NONGREGORIAN_STR", "Non-Gregorian date"},
    {"AUD_SEE_FILEPROPS", "See \"File/Properties\""},
    {"AUD_NUMBER", "Number"},
    {"AUD_AGEDIFF", "Age difference"},
    {"AUD_BREAKUP", "Break-up"},
    {"AUD_AGESPAN", "Age span"},
    {"AUD_KIDNUM", "Child %d"},
    {"AUD_YRSLATE", "Years late"},
    {"AUD_OTHERFAM", "Other families (FID)"},
    {"AUD_NOTEIDS", "Note IDs"},
    {"AUD_SRCIDS", "Source IDs"},
    {"AUD_HLDRIDS", "Repository IDs"},
    {"AUD_NAMEALTS", NameAlternativesList},
    {"AUD_NAMEUNSURE_STR", "Uncertain name(s)"},
    {"AUD_NAMEDESCRIPT", NameDescriptionsList},
    {"AUD_NAMEDESCR_STR", "Descriptive word in name"},
    {"AUD_MULTPPL_STR", "Multiple people"},
    {"AUD_SNSPELL_STR", "Surname spelling consistency"},
    {"CAP_DELUSERTYPE", "Remove \"%s\" user fact type"},
    {"CAP_HOLDERID", "Repos. ID"},
    {"CAP_IMMEDREL", "Select a close relative"},
    {"CAP_IMMEDREL_OF", "Select a close relative of %s"},
    {"CAP_EVIDENCEGENERIC", "Evidence is used by..."},
    {"CAP_EVIDENCENOTES", "Note ID %d is used by..."},
    {"CAP_EVIDENCESOURCES", "Source ID %d is used by..."},
    {"CAP_EVIDENCEHOLDERS", "Repository ID %d holds..."},
    {"CAP_EVIDENCEPLACEUSE", "Place is used for..."},
    {"CAP_DOREP_MRG", "Confirm place name merge"},
    {"CAP_DOREP_REPS", "Replace selected place names with..."},
    {"CAP_DOREP_EDIT", "Edit/replace place name"},
    {"CAP_DOREP_REP1", "Replace selected place name with..."},
    {"CAP_PLACEBASIC", "Similar Places (grouped by shading)"},
    {"CAP_PLACECOUNT", "Similar Places (grouped by shading - %d place names in %d groups)"},
    {"CAP_PLACEALPHA", "Similar Places (alphabetic order)"},
    {"CAP_SELECTCHILD", "Select a Child (shaded has birth family defined)"},
    {"CAP_SELECTFAMILY", "Select a Family"},
    {"CAP_SELECTPARTNER", "Select a Partner"},
    {"CAP_SELECTPERSON", "Select a Person"},
    {"CAP_BLOODREL", "Select a potential blood relative"},
    {"CAP_BLOODREL_OF", "Select a potential blood relative of %s"},
    {"CAP_PRGYTLREPORT", "Select base person for report"},
    {"CAP_PRGYTIMELINE", "Select base person for timeline"},
    {"CAP_PERREPORT_1", "Select people for report"},
    {"CAP_PERREPORT_PLURAL", "Select people for reports"},
    {"CAP_FAMREPORT", "Select families for reports"},
    {"CAP_PERTREEPAD", "Select people for Treepad export"},
    {"CAP_FAMTREEPAD", "Select families for Treepad export"},
    {"CAP_SELECTFAMILIES", "Select Families"},
    {"CAP_GED_SELECT", "Select people for GEDCOM export"},
    {"CAP_NAMES_SELECT", "Select people for names"},
    {"CAP_WEBPAGE", "Select people for web pages"},
    {"CAP_SEL_TIMELINE", "Select people for the timeline"},
    {"CAP_SELECTPEOPLE", "Select People"},
    {"CAP_DECEASED", "Select possibly deceased people"},
    {"CAP_PRIVALIVE", "Select possibly living people to privatise"},
    {"CAP_REFERENCE", "Select reference person"},
    {"CAP_SECONDARY", "Select secondary person"},
    {"CAP_POSSIBLE", "Select possible relative"},
    {"CAP_NUMREQ_SPECIFIC", "Go to specific ID"},
    {"CAP_NUMREQ_PERSON", "Go to Person..."},
    {"CAP_NUMREQ_FAMILY", "Go to Family..."},
    {"CAP_NUMREQ_ID", "Go to ID..."},
    {"CAP_NUMREQ_PID", "Person ID No."},
    {"CAP_NUMREQ_FID", "Family ID No."},
    {"CAP_NUMREQ_GENERICID", "ID No."},
    {"CAP_NUMREQ_REPGENS", "No. of generations in report"},
    {"CAP_NUMREQ_GENS", "No. of generations:"},
    {"CAP_NUMREQ_MAXGENS", "Maximum number of\n"
                           "generations in report"},
    {"CAP_NUMREQ_EMPTY", "Leave empty to report all generations"},
    {"GED_EXPORTING", "Exporting GEDCOM"},
    {"GED_COLLECTING", "Collecting relatives"},
    {"CSV_EXPORTING", "Exporting CSV files"},
    {"GED_STARTSUP", "...Start of date range had %s modifier suppressed\n"},
    {"GED_ENDSUP", "...End of date range had %s modifier suppressed\n"},
    {"GED_BOTHSUP", "...Start of date range had %s modifier suppressed, and end date had %s "
                    "modifier suppressed\n"},
    {"GED_CALUNSUP",
     "...The date contained an unsupported calendar. The calendar has be set to \"Unknown\"\n"},
    {"GED_KIDUNSUP",
     "Unsupported for the Child \"%s\" [Person ID %d] of parents \"%s\" [Family ID %d]\n"},
    {"GED_NOTEWARN", "Warning for Note ID %d\n"},
    {"GED_SRCEWARN", "Warning for Source ID %d\n"},
    {"GED_NAMEUNSUP", "Unsupported for the Name \"%s\" [Person ID %d]\n"},
    {"GED_FACTUNSUP", "Unsupported for the %s fact for %s\n"},
    {"GED_INTERUNSUP", "%s [Person ID %d] is intersex gender, which is unsupported. Their sex has "
                       "been set to \"Unknown\"\n"},
    {"GED_PRSNOTE", "Note ID %d"},
    {"GED_PRSPERS", "Person ID %d"},
    {"GED_PRSFAM", "Family ID %d"},
    {"GED_PRSSRCE", "Source ID %d"},
    {"GED_PRSHLDR", "Repository ID %d"},
    {"GED_PRSNAME", "Name for Person ID %d"},
    {"GED_PRSFAMFACT", "%s Fact for Family ID %d"},
    {"GED_PRSPERFACT", "%s Fact for Person ID %d"},
    {"GED_PRSCITESRC", "Cited Source ID %d"},
    {"GED_PRSCITEHLDR", "Cited Repository ID %d"},
    {"GED_READ1", "Reading GEDCOM (Step 1 of 4)"},
    {"GED_READ2", "Reading GEDCOM (Step 2 of 4)"},
    {"GED_READ3", "Reading GEDCOM (Step 3 of 4) ... [50% - 75%]"},
    {"GED_READ4", "Reading GEDCOM (Step 4 of 4)"},
    {"GED_USRREF", "User Reference"},
    {"GED_EXPFROM", "File was exported from \"%s\"%s%s\n"},
    {"GED_MARRYSTAT", "Marital Status"},
    {"GED_MEDCLCOND", "Medical condition"},
    {"GED_REPOCALN", "%sCall Number: %s\n"},
    {"GED_REPOREFNVAL", "%sUser Number: %s"},
    {"GED_REPOREFNTYPE", "Type: %s"},
    {"GED_FAULTYDATE", "Unsupported-format date recorded as:"},
    {"GED_IMPTITLE", "GEDCOM IMPORT LOG: %s"},
    {"GED_EXPTITLE", "GEDCOM EXPORT LOG: %s"},
    {"GED_IMPFILENAME", "IMPORT OF GEDCOM FILE %s:\n"},
    {"GED_EXPFILENAME", "EXPORT OF GEDCOM FILE %s:\n"},
    {"GED_ALLOKAY", "NO ERRORS REPORTED"},
    {"GED_HEADER",
     "This file reports on the information that could not be exported to GEDCOM from Kestrin.\n"
     "\n"},
    {"GED_LINE", "Line"},
    {"GED_LINEREADS", "...Line %s reads:%s"},
    {"GED_LINELVL", "Line %s: FATAL ERROR - Invalid line level encountered\n"},
    {"GED_READDERR", "Line %s: FATAL ERROR - Error reading file\n"},
    {"GED_EOF", "Line %s: FATAL ERROR - End-of-file encountered unexpectedly\n"},
    {"GED_LVL0", "Line %s: LINE (AND SUBORDINATES) DISCARDED - Unknown Level 0 tag %s\n"},
    {"GED_BADTAG", "Line %s: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag %s\n"},
    {"GED_MULTISRCE", "Line %s: LINE (AND SUBORDINATES) DISCARDED - Multiple sources per item "
                      "unsupported. Contents discarded.\n"},
    {"GED_MULTINOTE", "Line %s: LINE (AND SUBORDINATES) DISCARDED - Multiple notes per item "
                      "unsupported. Contents discarded.\n"},
    {"GED_MULTIHOLD", "Line %s: LINE (AND SUBORDINATES) DISCARDED - Multiple repositories per item "
                      "unsupported. Contents discarded.\n"},
    {"GED_BADDATE",
     "Line %s: LINE (AND SUBORDINATES) DISCARDED - Invalid or unsupported date value\n"},
    {"GED_ANNDATE",
     "INFORMATION: Original Annunciation style date \"%s\" has been converted to New Style.\n"},
    {"GED_IMPORT_HDR",
     "This file reports on the GEDCOM lines that could not be imported into Kestrin.\n"
     "\n"
     "When a line is discarded, its \"subordinate\" lines (the lines that follow it with a higher\n"
     "level number) are not imported either. For example, when an \"OBJE\" line is discarded, its\n"
     "\"FORM\", \"TITL\", \"FILE\" lines are discarded with it.\n"
     "\n"
     "EXAMPLE REPORT:\n"
     "\n"
     "Birth Fact for Person ID 37 -\n"
     "Line 42: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag OBJE\n"
     "...Line 42 reads:  2 OBJE                      <-- These lines are all discarded\n"
     "...Line 43 reads:    3 FORM jpeg               <--\n"
     "...Line 44 reads:    3 TITL Family portrait    <--\n"
     "...Line 45 reads:    3 FILE family.jpg         <--\n"
     "\n"
     "You can examine the original GEDCOM file (using any text editor such as \"NotePad\")\n"
     "to determine the context of the information that has been discarded.\n"
     "\n"},
    {"RTF_PRVCY_NAMEOF", "Name of \\ldblquote Private\\rdblquote  Person"},
    {"RTF_SELECTION",
     "This dialogue will join two people as partners in a new family group. The couple will become "
     "\\b Prime\\b0  & \\b Partner\\b0  (typically husband & wife)."},
    {"RTF_ONEPARTNER", "You have chosen to create a new family group with %s as Prime, but \\ul "
                       "without\\ul0  a partner"},
    {"RTF_DUPLICATE", "%s and %s are \\ul already partners\\ul0  in another family (FID %d).\\line "
                      "\\line Maybe they divorced and re-married?"},
    {"RTF_ALLOK", "You have chosen to create a new family group with partners %s and %s"},
    {"RTF_ALLOKSAMESEX",
     "You have chosen to create a new family group with \\ul same-sex\\ul0  partners %s and %s"},
    {"RTF_BADDATE", "The birth and/or death date of %s appears to be \\ul inconsistent\\ul0  with "
                    "the dates for %s"},
    {"RTF_NAME_CHECK", "...\\b name\\b0  for Person ID %d"},
    {"RTF_FACT_CHECK", "...%s \\b fact\\b0  for %s"},
    {"RTF_NOTE_CHECK", "...\\b Note\\b0  ID %d"},
    {"RTF_SRCE_CHECK", "...\\b Source\\b0  ID %d"},
    {"RTF_ATCH_CHECK", "...%s \\b attachment\\b0  for %s"},
    {"RTF_HLDR_CHECK", "...\\b Repository\\b0  ID %d"},
    {"RTF_FNSUBSTITUTE_BASIC", "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  {\\'B1} before a date "
                               "indicates a \\ldblquote substituted\\rdblquote  date.}"},
    {"RTF_FNSUBSTITUTE_PLAIN",
     "{ {\\'B1} before a date indicates a \\ldblquote substituted\\rdblquote  date.}"},
    {"RTF_FNSUBSTITUTE_BIRTH",
     "{ A christening or baptism date has been substituted for a missing birth date.}"},
    {"RTF_FNSUBSTITUTE_DEATH",
     "{ A burial or cremation date has been substituted for a missing death date.}"},
    {"RTF_FNSUBSTITUTE_MARRY",
     "{ {\\'B1} before a date indicates a \\ldblquote substituted\\rdblquote  date where an "
     "engagement, union, marriage banns, marriage contract, marriage license or marriage "
     "settlement date has been substituted for a missing marriage date.}"},
    {"RTF_FNEXPLAIN_UNION",
     "\\pard\\plain\\fs16\\line{{\\super{*}} Where possible, marriage dates have been used.}"},
    {"RTF_FNNAMESID_BASIC", "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  The PID is the \\b "
                            "Personal\\b0  ID of the person with one or more names.}"},
    {"RTF_FNNOTBIOLOGICAL",
     "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  A child with a \\ldblquote progeny "
     "number\\rdblquote  of zero is not on the direct (biological) line of descent (they may be "
     "adopted, for example), and any descendants of the child are omitted from this report.}"},
    {"RTF_FNDEVIATION",
     "\\pard\\plain\\fs16\\line{\\b NOTES:\\b0  ± represents Standard Deviation, \\ul not\\ul0  "
     "maximum & minimum. Youngest & oldest are the 1{\\super{st}} found with the indicated "
     "age\\~-\\~others may share the same age. Only exact dates are used in calculations.}"},
    {"RTF_FNTIMELINE_BASIC", "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  The number inside a bar is "
                             "the person's age-at-death.}"},
    {"RTF_FNTLPROGENY", "{ Chart does not include partners.}"},
    {"RTF_FNPRIVACY", "\\pard\\plain\\fs16\\line{Please respect a person's right to privacy by \\b "
                      "not\\b0  publishing their data if requested.}"},
    {"RTF_FNAUDIT",
     "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  The potential issues identified are not necessarily "
     "incorrect, but are simply flagged as \"suspect\" and should be double-checked.}"},
    {"RTF_FNDATERANGE",
     "\\pard\\plain\\fs16\\line{Date ranges display at the \"mean\" date. For example, \"1 Jan "
     "1956 - 31 Dec 1956\" will display at the \"1 Jul 1956\" position.}"},
    {"RTF_FNNODEATH",
     "\\pard\\plain\\fs16\\line{Where no death is recorded for a person, the reported deaths of "
     "close relatives may occur \\i after\\i0  the person's actual death. }"},
    {"RTF_FNNONGREGORIAN", "\\pard\\plain\\fs16\\line{Any non-Gregorian dates collate to the "
                           "equivalent Gregorian date position.}"},
    {"RTF_FNRELATIVES",
     "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  \\ldblquote{1{\\'B0} Cousin, 2{\\'B0} "
     "Removed}\\rdblquote  means \\ldblquote first cousin, twice removed\\rdblquote, "
     "\\ldblquote{3{\\'B0} Great Grandmother\\rdblquote} means \\ldblquote Great Great Great "
     "Grandmother\\rdblquote  (three greats), etc. %s.}"},
    {"RTF_FNLIMITEDPROGENY", "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  This chart is limited to a "
                             "maximum of %s generations.}\\par\n"},
    {"RTF_FNTRUNCATEDPROGENY",
     "\\pard\\plain\\fs16\\line{\\b NOTE:\\b0  This chart is limited to a maximum of %s "
     "generations. Last-generation children may receive a \\ldblquote progeny number\\rdblquote  "
     "of zero regardless of their parental relationships.}\\par\n"},
    {"MUN_COMPRESS", "compressed"},
    {"MUN_NEWEDITN", "New Edition"},
    {"MUN_QRYFACTDEL", "Do you want to delete the\n"
                       "\"%s\" fact?"},
    {"MUN_QRYNAMEDEL", "Do you want to delete the name\n"
                       "\"%s\"?"},
    {"MUN_QRYDETACH", "Do you want to detach %s?"},
    {"MUN_QRYCLEANUP", "Attachments whose files cannot be found: %d\n"
                       "Do you want to detach them?"},
    {"MUN_QRYOPENRUNNABLE", "%s is a program or could start one.\n"
                            "Do you want to open it anyway?"},
    {"MUN_MUST1NAME", "A person must have\n"
                      "at least one name."},
    {"MUN_QRYADDPERS", "Do you want to add a new person?"},
    {"MUN_SELKID", "the selected child"},
    {"MUN_DISPPERS", "the displayed person"},
    {"MUN_QRYKIDDEL", "Do you want to remove\n"
                      "%s?"},
    {"MUN_QRYPERSDEL", "Do you want to delete\n"
                       "%s?"},
    {"MUN_DISSPARTFAM", "Dissolve families in which a partner"},
    {"MUN_DISSOLVEFAM", "Do you want to dissolve\n"
                        "the displayed family?"},
    {"MUN_PERSNONAME", "Unnamed Person"},
    {"MUN_PERSUNDEF", "Undefined Person"},
    {"MUN_PRIMENONAME", "Unnamed Prime"},
    {"MUN_PRIMEUNDEF", "Undefined Prime"},
    {"MUN_PARTNONAME", "Unnamed Partner"},
    {"MUN_PARTUNDEF", "Undefined Partner"},
    {"MUN_FAMUNDEF", "Undefined Family"},
    {"MUN_UNKNBOOKM", "Unknown bookmark"},
    {"MUN_IMPGEDCOM", "Import GEDCOM"},
    {"MUN_APPNDGEDCOM", "Append GEDCOM"},
    {"MUN_CHILD_SUSPECT_AGE", "The birth and/or death date of\n"
                              "%s\n"
                              "(b:%s, d:%s)\n"
                              "appears to be inconsistent\n"
                              "with the potential parents.\n"
                              "\n"
                              "Add to family anyway?"},
    {"MUN_CHILD_CHECK_UNFINISHED", "The check whether\n"
                                   "%s\n"
                                   "is an ancestor or descendant of the parents\n"
                                   "was not completed.\n"
                                   "\n"
                                   "Add to family anyway?"},
    {"MUN_SPOUSE_IS_PRIME", "You are trying to partner\n"
                            "%s,\n"
                            "the prime of this family,\n"
                            "with themselves."},
    {"MUN_SPOUSE_IS_CHILD", "%s\n"
                            "is a child of the family"},
    {"MUN_SPOUSE_SUSPECT_AGE", "The birth and/or death date of\n"
                               "%s\n"
                               "(b:%s, d:%s)\n"
                               "appears to be inconsistent\n"
                               "with the family's prime.\n"
                               "\n"
                               "Add to family anyway?"},
    {"MUN_LANGUAGE_CHANGE", "To change to another language\n"
                            "Kestrin must quit and restart.\n"
                            "\n"
                            "Do you want to continue?"},
    {"MUN_UNSUP_INTERSEX", "Unsupported intersex people were found in the database.\n"
                           "Their birth sex has been changed to \"Unknown\".\n"
                           "\n"
                           "Consult the help file for information on \"intersex\"."},
    {"TPD_PPLEXP", "People exported from Kestrin"},
    {"TPD_NEVRAPPL", "Kestrin People"},
    {"TPD_PERRECCNT", "Personal Records (%d records)"},
    {"TPD_ADDNAMES", "Additional Names"},
    {"TPD_FAMEXP", "Families exported from Kestrin"},
    {"TPD_NEVRAFAM", "Kestrin Families"},
    {"TPD_FAMRECCNT", "Family Records (%d records)"},
    {"TPD_PERINFO1", "%s\n"
                     "PID: %d;    Birth Sex: %s;    User ID: %s;    Data is Private: %s.\n"},
    {"TPD_FAMINFO1", "%s\n"
                     "FID: %d;    User ID: %s.\n"},
    {"TPD_SRCEHEAD", "Source - ID: %d;    Date: %s\n"},
    {"TPD_SRCEEXTRA", "Title:\t%s\n"
                      "Location:\t%s\n"
                      "Author:\t%s\n"},
    {"TPD_SRCEREPO", "Held By:\tRepository ID: %d. %s\n"},
    {"TPD_NOTEHEAD", "Note - ID: %d;    Date: %s\n"},
    {"TPD_EVIDDETAIL", "Detail:\t%s\n"},
    {"TPD_ENDARTICLE", "\n"
                       "======== End of data exported from Kestrin ========\n"},
    {"TPD_FACTFOR", "%s fact for %s\n"},
    {"WEB_ALB_INDEX", "Albums Index"},
    {"WEB_DATASHEET", "Data Sheet"},
    {"WEB_EVID_INDEX", "Evidence Index"},
    {"WEB_IMMED_FAM", "Immediate Family"},
    {"WEB_INDEX_PAGE", "Index Page"},
    {"WEB_PEOPLE_LIST", "List of People"},
    {"WEB_NAME_ORDER", "Name Order"},
    {"WEB_EVID_ORDER", "Note/Source Order"},
    {"WEB_PAGE_UPDATED", "Page updated"},
    {"WEB_PER_FAM_STATS", "Personal and Family Statistics"},
    {"WEB_PER_DETAILS", "Personal Details"},
    {"WEB_SRNM_INDEX", "Surname Index"},
    {"WEB_NOTE_FOR", "This note is used as evidence for"},
    {"WEB_SRCE_FOR", "This source is used as evidence for"},
    {"WEB_HOME_PAGE", "Home"},
    {"WEB_BACK_BUTTON", "Back"},
    {"HINT_MONTHEDIT", "Month of year\n"
                       "(right-click to select)"},
    {"HINT_PARTNERBUTTON", "Go to partner's page, or shift-click\n"
                           "for family page of partner/children"},
    {"HINT_FATHERBUTTON", "Go to parent's page, or shift-click\n"
                          "for family page of parents/siblings"},
    {"HINT_MOTHERBUTTON", "Go to parent's page, or shift-click\n"
                          "for family page of parents/siblings"},
    {"HINT_DELPERSONCHK", "<b>Checked</b> = Dissolve all families in which the\n"
                          "person is Prime or Partner (eg. husband/wife).\n"
                          "\n"
                          "<b>Unchecked</b> = Remove the person as Prime\n"
                          "or Partner from families (the families otherwise\n"
                          "remain intact, including all facts and children)."},
    {"HINT_SPINEDITS", "To match, dates must be within this range.\n"
                       "Right-click to select from common values."},
    {"HINT_UPPERIDS", "Only match people with Person\n"
                      "IDs greater than that specified"},
    {"HINT_STRIPNAMES", "Check to replace all \"private\"\n"
                        "names with \"Name Withheld\""},
    {"HINT_DOREP_REPS", "Replace selected place names"},
    {"HINT_DOREP_REP1", "Replace selected place name"},
    {"HINT_RELOCSEL", "Search for and relocate\n"
                      " missing attachments"},
    {"HINT_ACCPTSEL", "Accept the new locations for\n"
                      "checked missing attachments"},
    {"HINT_COMNLOCN", "Change the location of the missing\n"
                      "attachments to new common location"},
    {"DLG_STRDLG", "Enter Text..."},
    {"DLG_SCHM_DEFN", "Save Scheme As"},
    {"DLG_RPT_DEFN", "Save Report Definition As"},
    {"DLG_USERFACT", "User Defined Fact"},
    {"DLG_APPNAME", "Application Name"},
    {"DLG_SURNEXCEP", "Surname Exceptions"},
    {"DLG_FACTONLY", "Select a Fact"},
    {"DLG_RPTFACT", "Select Fact for Report"},
    {"DLG_EVIDENCEGENERIC", "List of Evidence Associations"},
    {"DLG_EVIDENCENOTES", "List of Note Associations"},
    {"DLG_EVIDENCESOURCES", "List of Source Associations"},
    {"DLG_EVIDENCEHOLDERS", "List of Repository Holdings"},
    {"DLG_EVIDENCEPLACEUSE", "List of Place References"},
    {"LOD_A_FN", "[L]ine of Descent column: [F]ather's side of family, [M]other's side of family, "
                 "[P]arent, [C]hild, [S]ibling, [D]escendant"},
    {"LOD_LOD", "L"},
    {"LOD_FATH", "F"},
    {"LOD_MOTH", "M"},
    {"LOD_PRNT", "P"},
    {"LOD_KID", "C"},
    {"LOD_SIB", "S"},
    {"LOD_DESC", "D"},
    {"BTN_RELOCSEL", "Search && relocate..."},
    {"BTN_ACCPTSEL", "Accept checked"},
    {"BTN_COMNLOCN", "Change common location"},
    {"BTN_WEBPAGEPLURAL", "Make Pages"},
    {"BTN_WEBPAGE", "Make Page"},
    {"BTN_ADDTOFAMILY", "Add to Family"},
    {"BTN_PRIVATE", "Privatise"},
    {"BTN_DECEASED", "Tag as Dead"},
    {"TCC_TIMESTAMP", "TIMESTAMP"},
    {"TCC_RELNTO", "Relationship to %s: %s\n"},
    {"TCC_NAMEEVID", "Name Evidence"},
    {"TCC_WITHPARTNER", "With partner... %s\n"},
    {"ABT_TRANSLATOR", "%s translator: %s"},
    {"ABT_DIALOGTITLE", "About %s"},
    {"ABT_APROPOS", "About"},
    {"HTM_ANCDESCLIMIT", "<b>NOTE:</b>  This chart is limited to a maximum of %d generations."},
    {"HTM_WALKTIMEOUT",
     "<b>NOTE:</b>  This chart took longer than the time limit and is not shown."},
    {"HTM_FNDEVIATION",
     "<small><b>NOTES:</b> &plusmn; represents Standard Deviation, <u>not</u> maximum &amp; "
     "minimum. Youngest &amp; oldest are the first found with the indicated age - others may share "
     "the same age. Only exact dates are used in calculations.</small>"},
    {"HTM_GIVENMATCH", "<b>X</b>: Exact match\n"
                       "<b>S</b>: Similar spelling match\n"
                       "<b>1</b>: 1st few letters match"},
    {"MERGE_LOG", "%s %d was merged into %d\n"},
};

} // namespace

// The texts are handed out as stored, without escaping. Some already carry RTF codes, such as
// RTF_SELECTION, or HTML tags, such as HTM_GIVENMATCH; passing one of those through TextToRtf or
// EscapeHtml would make its codes show up as letters. Others are plain and hold line feeds for
// message boxes or logs, so a caller has to know which form its key has. The order is that of the
// table, from MSG_BLANKVALUES to MERGE_LOG.
std::span<const TextEntry> MsgStringsEnglish()
{
    // No text is copied: the span refers to the constant array above, which exists for the whole
    // run of the program, so callers may keep the span. Its length comes from the array type and
    // follows when entries are added or removed.
    return MsgEntries;
}

} // namespace kestrin
