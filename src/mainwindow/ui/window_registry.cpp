/*
 * Builds the table of window classes and the functions that make them, so that code holding only a
 * table entry can obtain the window. Make goes through the factory, which owns the result and
 * keeps one window per class. Most rows leave the construction to the factory; the others supply
 * arguments it can't, and making one of those windows may first make another it depends on. The
 * main window isn't made at all but taken from the factory as its owner.
 */
#include "mainwindow/ui/window_registry.h"

#include "dialogs/ui/attach_edit_dlg.h"
#include "dialogs/ui/autotext_edit_dlg.h"
#include "dialogs/ui/calendar_dlg.h"
#include "dialogs/ui/child_edit_dlg.h"
#include "dialogs/ui/date_calc_dlg.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/ui/family_wizard_dlg.h"
#include "dialogs/ui/file_properties_dlg.h"
#include "dialogs/ui/find_replace_dlg.h"
#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/holder_edit_dlg.h"
#include "dialogs/ui/name_edit_dlg.h"
#include "dialogs/ui/note_edit_dlg.h"
#include "dialogs/ui/number_dlg.h"
#include "dialogs/ui/order_kids_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "dialogs/ui/regnal_date_dlg.h"
#include "dialogs/ui/soundex_dlg.h"
#include "dialogs/ui/source_edit_dlg.h"
#include "dialogs/ui/splash_dlg.h"
#include "dialogs/ui/string_dlg.h"
#include "dialogs/ui/version_aware_about.h"
#include "exchange/ui/append_gedcom_dlg.h"
#include "exchange/ui/csv_wizard_dlg.h"
#include "exchange/ui/find_gedcom_dlg.h"
#include "exchange/ui/ged_select_export_dlg.h"
#include "maintenance/ui/find_dlg.h"
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/manage_living_dlg.h"
#include "maintenance/ui/manage_user_ids_dlg.h"
#include "maintenance/ui/person_merge_dlg.h"
#include "maintenance/ui/private_strip_wizard.h"
#include "maintenance/ui/reln_calc_dlg.h"
#include "mainwindow/ui/query_animation_form.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/paths.h"
#include "names/spell_checker.h"
#include "names/ui/custom_dict_dlg.h"
#include "names/ui/global_spell_dlg.h"
#include "names/ui/spell_checker_dlg.h"
#include "names/ui/spell_options_dlg.h"
#include "pickers/ui/ancestor_list_dlg.h"
#include "pickers/ui/attach_locate_dlg.h"
#include "pickers/ui/descendant_list_dlg.h"
#include "pickers/ui/evidence_dlg.h"
#include "pickers/ui/merge_place_dlg.h"
#include "pickers/ui/multi_attach_dlg.h"
#include "pickers/ui/pick_closest_dlg.h"
#include "pickers/ui/pick_immediate.h"
#include "pickers/ui/pick_list_of_attach_dlg.h"
#include "pickers/ui/pick_list_of_events_dlg.h"
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "pickers/ui/pick_list_of_names_dlg.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "pickers/ui/pick_list_of_places_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"
#include "pickers/ui/replace_place_dlg.h"
#include "reports/framework/ui/audit_rpt_dialog.h"
#include "reports/framework/ui/copy_text_clip_dlg.h"
#include "reports/framework/ui/custom_report_dlg.h"
#include "reports/framework/ui/duplicates_dlg.h"
#include "reports/framework/ui/report_selection_dlgs.h"
#include "reports/framework/ui/report_template_form.h"
#include "text/ui/translate_assist_dlg.h"
#include "web/ui/web_template_dlg.h"

#include <memory>

namespace kestrin {

namespace {

// A window made as the factory makes it: W(database, owner) or W(owner).
template <class W> RegisteredWindow Plain(const char* name)
{
    // Get picks the constructor from W at compile time and, on later calls, returns the window
    // already kept.
    return {name, [](WindowFactory& factory) -> QWidget& { return factory.Get<W>(); }};
}

// A window with more to its constructor than the database and the owner.
template <class W>
RegisteredWindow Special(const char* name, std::function<std::unique_ptr<W>(WindowFactory&)> make)
{
    // make runs on every call, before Adopt looks for a kept window, so a second call builds
    // another W that Adopt then drops. Whatever make does besides constructing must therefore bear
    // repeating.
    return {name,
            [make](WindowFactory& factory) -> QWidget& { return factory.Adopt<W>(make(factory)); }};
}

// Gives the factory's one spell checker window. Its own entry and that of TGlobalSpellDlg both
// call this, so they share the window and its engine.
TSpellChecker& Speller(WindowFactory& factory)
{
    // The lambda is called on the spot, so an engine and a window are built on each call; when a
    // window is kept already, Adopt drops the new one and its engine goes with it.
    return factory.Adopt<TSpellChecker>([&factory] {
        // The engine lives as long as its window.
        const Services& services = factory.Data().Services();
        auto engine = std::make_shared<SpellChecker>(services.Messages(), UserDataFolder(),
                                                     SpellChecker::SystemDictionaryFolders());
        auto window = std::make_unique<TSpellChecker>(*engine, services, factory.Owner());
        // The slot does nothing; its capture is what counts. The connection holds a copy of the
        // pointer after the local one goes, and Qt emits destroyed from the QObject destructor,
        // when TSpellChecker's own destructor has finished, so the engine is still alive there.
        QObject::connect(window.get(), &QObject::destroyed, [engine] {});
        return window;
    }());
}

} // namespace

// #W turns the type into its name, so the two can't drift apart: for TNumberDlg the row gets the
// name "TNumberDlg". The name is a string literal, so the bare pointer kept in the row stays
// valid.
#define KESTRIN_WINDOW(W) Plain<W>(#W)

// A new window class needs a row here: the macro when WindowFactory::Get can supply its
// constructor's arguments, Special otherwise.
const std::vector<RegisteredWindow>& RegisteredWindows()
{
    // Built on the first call and shared by later ones; no window is made until an entry's Make is
    // called. The first row dereferences the factory's owner, which therefore must not be null.
    static const std::vector<RegisteredWindow> windows = {
        {"TKestrinForm", [](WindowFactory& factory) -> QWidget& { return *factory.Owner(); }},
        KESTRIN_WINDOW(TSimpleProgressDlg),
        KESTRIN_WINDOW(TQueryAnimationForm),
        KESTRIN_WINDOW(TDateEditDlg),
        KESTRIN_WINDOW(TFactEditDlg),
        KESTRIN_WINDOW(TNumberDlg),
        KESTRIN_WINDOW(TStringDlg),
        KESTRIN_WINDOW(TSoundexDlg),
        KESTRIN_WINDOW(THintDlg),
        KESTRIN_WINDOW(TPreferencesDlg),
        KESTRIN_WINDOW(TAncestorListDlg),
        KESTRIN_WINDOW(TDescendantListDlg),
        KESTRIN_WINDOW(TPickClosestDlg),
        KESTRIN_WINDOW(TPickImmediate),
        KESTRIN_WINDOW(TPickListOfNotesDlg),
        KESTRIN_WINDOW(TPickListOfSourcesDlg),
        KESTRIN_WINDOW(TPickRepositoriesDlg),
        KESTRIN_WINDOW(TAppendGedcomDlg),
        KESTRIN_WINDOW(TCalendarDlg),
        KESTRIN_WINDOW(TFamilyWizardDlg),
        KESTRIN_WINDOW(TPickListOfPeopleDlg),
        KESTRIN_WINDOW(TPickListOfFamiliesDlg),
        KESTRIN_WINDOW(TPickListOfNamesDlg),
        KESTRIN_WINDOW(TCSVWizardDlg),
        KESTRIN_WINDOW(TFindGEDCOMDlg),
        KESTRIN_WINDOW(TGEDSelectExportDlg),
        KESTRIN_WINDOW(TCopyTextClipDlg),
        KESTRIN_WINDOW(TVersionAwareAbout),
        KESTRIN_WINDOW(TTranslateAssistDlg),
        // Made where they are used, as local windows.
        KESTRIN_WINDOW(TAttachEditDlg),
        KESTRIN_WINDOW(TChildEditDlg),
        KESTRIN_WINDOW(TFilePropertiesDlg),
        KESTRIN_WINDOW(THolderEditDlg),
        KESTRIN_WINDOW(TNameEditDlg),
        KESTRIN_WINDOW(TNoteEditDlg),
        KESTRIN_WINDOW(TSourceEditDlg),
        KESTRIN_WINDOW(TOrderKidsDlg),
        KESTRIN_WINDOW(TAutotextEditDlg),
        KESTRIN_WINDOW(TRegnalDateDlg),
        KESTRIN_WINDOW(TEvidenceDlg),
        KESTRIN_WINDOW(TAttachLocateDlg),
        KESTRIN_WINDOW(TMergePlaceDlg),
        KESTRIN_WINDOW(TMultiAttachDlg),
        KESTRIN_WINDOW(TPickListOfAttachDlg),
        KESTRIN_WINDOW(TPickListOfEventsDlg),
        KESTRIN_WINDOW(TPickListOfPlacesDlg),
        KESTRIN_WINDOW(TReplacePlaceDlg),
        KESTRIN_WINDOW(TAuditRptDialog),
        KESTRIN_WINDOW(TCustomReportDlg),
        KESTRIN_WINDOW(TDigestOptionDlg),
        KESTRIN_WINDOW(TDuplicatesDlg),
        KESTRIN_WINDOW(TFactChoiceDlg),
        KESTRIN_WINDOW(TTimeLineDlg),
        KESTRIN_WINDOW(TWh3OptionsDlg),
        KESTRIN_WINDOW(TReportTemplateForm),
        KESTRIN_WINDOW(TWebTemplateDlg),
        Special<TSpellOptionsDlg>("TSpellOptionsDlg",
                                  [](WindowFactory& factory) {
                                      return std::make_unique<TSpellOptionsDlg>(
                                          factory.Data().Services(), factory.Owner());
                                  }),
        KESTRIN_WINDOW(TGlobalReplaceDlg),
        KESTRIN_WINDOW(TManageUserIDsDlg),
        KESTRIN_WINDOW(TManageLivingDlg),
        KESTRIN_WINDOW(TPrivateStripWizard),
        KESTRIN_WINDOW(TPersonMergeDlg),
        KESTRIN_WINDOW(TRelnCalcDlg),
        Special<TDateCalcDlg>("TDateCalcDlg",
                              [](WindowFactory& factory) {
                                  // Get passes no flag ahead of the services, so the leading false
                                  // has to be given by hand. The options are the ones the factory
                                  // hands to the windows it constructs itself.
                                  return std::make_unique<TDateCalcDlg>(
                                      false, factory.Data().Services(), factory.Options(),
                                      factory.Owner());
                              }),
        Special<TFindReplaceDlg>("TFindReplaceDlg",
                                 [](WindowFactory& factory) {
                                     return std::make_unique<TFindReplaceDlg>(true,
                                                                              factory.Owner());
                                 }),
        Special<TFindDlg>("TFindDlg",
                          [](WindowFactory& factory) {
                              // The hooks are default-made, with nothing filled in here. When the
                              // factory keeps a TFindDlg already, that one is returned and this
                              // one dropped.
                              return std::make_unique<TFindDlg>(factory.Data(), FindDlgHooks{},
                                                                factory.Owner());
                          }),
        Special<TCustomDictDlg>("TCustomDictDlg",
                                [](WindowFactory& factory) {
                                    // Static so that the map outlives this lambda: should the
                                    // dialog keep a reference, it stays valid. One empty map
                                    // serves every call.
                                    static const CUSTOMDICTMAP none;
                                    return std::make_unique<TCustomDictDlg>(
                                        none, factory.Data().Services(), factory.Owner());
                                }),
        {"TSpellChecker", [](WindowFactory& factory) -> QWidget& { return Speller(factory); }},
        Special<TGlobalSpellDlg>("TGlobalSpellDlg",
                                 [](WindowFactory& factory) {
                                     // Speller runs before the dialog is constructed, so the
                                     // checker enters the factory first. CloseAll destroys newest
                                     // first, so the dialog goes before the checker it was given.
                                     return std::make_unique<TGlobalSpellDlg>(
                                         factory.Data(), Speller(factory), factory.Owner());
                                 }),
        Special<TSplashDlg>("TSplashDlg",
                            [](WindowFactory& factory) {
                                // Get makes the about window when there is none yet; it is thus
                                // older than the splash window and is destroyed after it.
                                return std::make_unique<TSplashDlg>(
                                    factory.Get<TVersionAwareAbout>(), factory.Owner());
                            }),
    };
    return windows;
}

#undef KESTRIN_WINDOW

} // namespace kestrin
