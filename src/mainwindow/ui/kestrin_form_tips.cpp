// The hover tips of every window: the main window owns the one filter they
// pass through and hands it the options and the pages' lists.

#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "mainwindow/ui/rich_tip_filter.h"
#include "model/ui/held_id.h"

#include <QApplication>
#include <QImage>

namespace kestrin {

// Gives the filter functions instead of values, so each call reads the settings and lists as they
// are at that moment.
void TKestrinForm::InstallRichTips()
{
    richTips_ = std::make_unique<RichTipFilter>(database_);
    RichTipFilter& tips = *richTips_;
    tips.Enabled = [this] { return state_.ShowTooltips; };
    tips.Options = [this] {
        TipOptions options;
        options.Evidence = state_.EvidenceTooltips;
        options.PersonalInfo = state_.PersInfoTooltips;
        options.ImmediateFamily = state_.ImmFamTooltips;
        options.Thumbnails = state_.TooltipThumbnails;
        options.ThumbWidth = state_.HintThumbWidth;
        options.ThumbHeight = state_.HintThumbHeight;
        return options;
    };
    tips.PartnerFamilyId = [this] {
        return HeldId(PersonControl<QWidget>("PartnerChildrenSpeedButton"));
    };
    tips.ChildLinkAt = [this](int row) -> const GenChild* {
        const ChildInfoList& children = familyPage_->Lists().Children;
        // With three children, rows 0 to 2 give a link, while -1 and 3 give null.
        if (row < 0 || static_cast<size_t>(row) >= children.size())
            return nullptr;
        return children[row].Link;
    };
    // On the application object the filter sees the events of every window, so the functions above
    // are set before it is installed.
    qApp->installEventFilter(richTips_.get());
}

QImage TKestrinForm::MakeTipThumbnail(RecordId personId, int width, int height)
{
    // Call after InstallRichTips(), which makes the filter used here.
    return richTips_->MakeTipThumbnail(personId, width, height);
}

} // namespace kestrin
