#pragma once

// Every hover tip of the program passes through one application-wide filter:
// a control's own tip is read as inline markup, the pages' lists get tips
// about the cell under the mouse, and controls that stand for a note,
// source, repository or person get a rich tip built from the open database.
// The tips are shown in a tip window of our own that loads no resource but
// the thumbnail it was handed.

#include "mainwindow/rich_tips.h"
#include "mainwindow/ui/tip_thumbnail.h"
#include "model/database.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

class QAbstractItemView;
class QHelpEvent;

namespace kestrin {

// A frameless tip window: HTML with links off, a maximum width, a hide
// time-out, and hidden as soon as the mouse leaves the cursor rectangle.
class TipWindow final : public QTextBrowser
{
  public:
    TipWindow();

    // Shows html at the screen position; thumbnail, when not null, is the
    // picture the tip's thumbnail tag names.
    void ShowTip(const QPoint& position, const QRect& cursorRect, const QString& html, int maxWidth,
                 int timeoutMs, const QImage& thumbnail = {});
    void HideTip();
    // Hides the tip when the mouse has left the cursor rectangle.
    void MouseMovedTo(const QPoint& globalPosition);

    const QRect& CursorRect() const { return cursorRect_; }
    int TimeoutMs() const { return hideTimer_.interval(); }
    int MaxWidth() const { return maxWidth_; }

    QVariant loadResource(int type, const QUrl& name) override;

  private:
    QTimer hideTimer_;
    QRect cursorRect_;
    QImage thumbnail_;
    int maxWidth_ = 0;
};

class RichTipFilter final : public QObject
{
  public:
    RichTipFilter(Database& db, QObject* parent = nullptr);
    ~RichTipFilter() override;

    // Hover tips on or off altogether.
    std::function<bool()> Enabled;
    // The Preferences' tip options, read at each tip.
    std::function<TipOptions()> Options;
    // The family the person page's partner family button holds (0: none).
    std::function<RecordId()> PartnerFamilyId;
    // The child link of a row of the family page's children list.
    std::function<const GenChild*(int row)> ChildLinkAt;
    TipWindow& Window() { return *window_; }
    // The person's picture tagged for reports scaled into the box, or a null
    // image; kept for later tips while the file is unchanged.
    QImage MakeTipThumbnail(RecordId personId, int width, int height);
    const TipThumbnails& Thumbnails() const { return thumbnails_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // False when the event should go on to Qt's own handling.
    bool ShowTipFor(QWidget* widget, QHelpEvent* help);
    // The list rule: true when the widget is one of the pages' lists (the
    // tip is then decided here); subject is set for a row icon.
    bool ListTip(QAbstractItemView* view, const QPoint& at, std::string& html, QPoint& move,
                 QRect& cursorRect, std::optional<TipSubject>& subject);

    Database& db_;
    std::unique_ptr<TipWindow> window_;
    TipThumbnails thumbnails_;
};

} // namespace kestrin
