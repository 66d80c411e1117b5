/*
 * Decides from a key and its value whether a window's text takes part in translation, and derives
 * a window's section name. IsUntranslatableEntry is a chain of independent tests that ends at the
 * first match; some look at the value, with IsWholeNumberText among them, and the rest look for
 * parts of the key. The functions keep no state, so a result depends on the arguments alone.
 */
#include "language/form_translation.h"

#include "text/str_utils.h"

#include <initializer_list>

namespace kestrin {

namespace {

bool Has(std::string_view key, std::string_view part)
{
    // Matches at any position and with exact case, so a part covers each longer key that contains
    // it: "AncestorListDlg.Anc" also catches "AncestorListDlg.Anc12.Caption".
    return key.find(part) != std::string_view::npos;
}

bool HasAny(std::string_view key, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) {
        if (Has(key, part))
            return true;
    }
    return false;
}

} // namespace

bool IsWholeNumberText(std::string_view text)
{
    std::string_view rest = text;
    // At most one sign is taken off: "-5" passes, while "--5" fails at the second sign.
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+'))
        rest.remove_prefix(1);
    bool hex = false;
    // "$1F" and "0x1F" both leave "1F" to check. A lone "0" is too short for the "0x" test and
    // stays a decimal digit.
    if (!rest.empty() && rest.front() == '$') {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        rest.remove_prefix(2);
    }
    // Stops "", "-", "$" and "0x", for which the loop below would run zero times and report a
    // number.
    if (rest.empty())
        return false;
    // The digits are checked but not converted, so a number too long for an integer type still
    // counts as one.
    for (char c : rest) {
        if (!(hex ? HexDigitValue(static_cast<unsigned char>(c)) >= 0
                  : IsAsciiDigit(static_cast<unsigned char>(c))))
            return false;
    }
    return true;
}

bool IsUntranslatableEntry(std::string_view key, std::string_view value)
{
    // IsWholeNumberText is false for both of these, so they need a test of their own.
    if (value.empty() || value == "-")
        return true;
    if (Has(key, "AncestorListDlg.Anc"))
        return true;
    if (IsWholeNumberText(value))
        return true;
    if (Has(key, "KestrinForm.dfsMRU") &&
        HasAny(key, {".Version", ".AutoSaveName", ".AutoSaveKey"}))
        return true;
    if (Has(key, "KestrinForm.dfsCustomAppMenu"))
        return true;
    if (Has(key, "FactEditDlg.") && HasAny(key, {"UserTypeLU.Items", "FactGroupBox.Caption"}))
        return true;
    // Holds for a mix of cases such as "Xxx"; the size test keeps out longer texts that begin the
    // same way.
    if (value.size() == 3 && MatchesAsciiNoCaseAt(value, 0, "xxx"))
        return true;
    // Parts that are enough on their own. Rules that need a window and one of several controls
    // follow as separate tests.
    static constexpr std::string_view Listed[] = {
        "RegnalDateDlg.MonarchImage.Hint",     "ReportTemplateForm.SchemeComboBox.Items",
        "CustomReportDlg.DefnComboBox.Items",  "WebTemplateDlg.OutDirEdit.Text",
        "PreferencesDlg.ViewerDisplay.Text",   "AttachLocateDlg.SearchPathEdit.Text",
        "RegnalDateDlg.MonarchComboBox.Items",
    };
    for (std::string_view part : Listed) {
        if (Has(key, part))
            return true;
    }
    if (Has(key, "WebTemplateDlg.") && Has(key, "TemplateEdit.Text"))
        return true;
    if (Has(key, "DateEditDlg.") &&
        HasAny(key, {"StartCalendarComboBox", "StartModifierRadioGroup.Items",
                     "EndCalendarComboBox", "EndModifierRadioGroup.Items"}))
        return true;
    if (HasAny(key, {"FactEditDlg.", "NameEditDlg."}) && Has(key, "SuretyComboBox"))
        return true;
    if (Has(key, "NameEditDlg.") && HasAny(key, {"TypeComboBox", "DisplayAsComboBox"}))
        return true;
    if (Has(key, "ChildEditDlg.") &&
        HasAny(key, {"Relation1ComboBox.Items", "Relation2ComboBox.Items"}))
        return true;
    if (HasAny(key, {"PickListOfPeopleDlg.", "PickListOfFamiliesDlg.", "PickListOfNamesDlg."}) &&
        Has(key, "FilterComboBox.Items"))
        return true;
    if (Has(key, "KestrinForm.") &&
        HasAny(key, {"BirthSexComboBox.Items", "TypeComboBox.Items", "StatusBar.Panels.Items",
                     "EnglishDefault.Caption"}))
        return true;
    if (Has(key, "FamilyWizardDlg.") &&
        HasAny(key, {"SelectionRTFLabel.RichText", "OnePartnerRTFLabel.RichText",
                     "DuplicateRTFLabel.RichText"}))
        return true;
    if (Has(key, "PrivateStripWizard.") && HasAny(key, {"StaticText", "StripFacts_CLB.Items"}))
        return true;
    // The index is part of the match, so later lines of these memos are not caught here.
    if (Has(key, "ManageUserIDsDlg.") &&
        HasAny(key, {"PersonalPreviewMemo.Lines[0]", "FamilyPreviewMemo.Lines[0]"}))
        return true;
    if (Has(key, "SplashDlg.") &&
        HasAny(key, {"FreewareLabel.Caption", "CopyrightLabel.Caption", "SubTitleLabel.Caption"}))
        return true;
    if (Has(key, "StringDlg.") && Has(key, "StaticText1.Caption"))
        return true;
    return false;
}

std::string FormSectionName(std::string_view objectName)
{
    // The "T" goes when an ASCII capital follows, so "Tip" stays "Tip". The size test also guards
    // the read of the second character.
    if (objectName.size() > 1 && objectName[0] == 'T' && objectName[1] >= 'A' &&
        objectName[1] <= 'Z')
        objectName.remove_prefix(1);
    return std::string(objectName);
}

} // namespace kestrin
