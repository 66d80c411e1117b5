// Copy Person and Paste Person: one person with the records it uses travels
// between databases on the clipboard in the program's own MIME type.

#include "mainwindow/command_followups.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/person_clip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace kestrin {

// Puts the current person on the clipboard as a clip and stores such a clip in the open database.
// Both directions use the format named by PersonClipMimeType, and both commit the two pages first,
// so that text still being typed is in the store before it is read or added to.
void TKestrinForm::CopyPersonToClipClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    const std::string clip = WritePersonClip(database_.Store(), database_.CurrentPersonId());
    if (clip.empty())
        return;
    // What the clipboard holds in other formats stays there.
    auto data = std::make_unique<QMimeData>();
    if (const QMimeData* present = clipboard->mimeData()) {
        for (const QString& format : present->formats())
            data->setData(format, present->data(format));
    }
    // This is set after the loop, so the new clip replaces an older one copied along with the
    // other formats.
    data->setData(QString::fromUtf8(PersonClipMimeType.data(),
                                    static_cast<qsizetype>(PersonClipMimeType.size())),
                  QByteArray(clip.data(), static_cast<qsizetype>(clip.size())));
    // The clipboard takes ownership of the data, hence the release.
    clipboard->setMimeData(data.release());
}

void TKestrinForm::PastePersonFromClipClick()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString format = QString::fromUtf8(PersonClipMimeType.data(),
                                             static_cast<qsizetype>(PersonClipMimeType.size()));
    if (data == nullptr || !data->hasFormat(format))
        return;
    // The string view passed on below points into this array, which must live until the paste
    // returns.
    const QByteArray bytes = data->data(format);
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    const RecordId pasted = PastePersonClip(
        database_, std::string_view(bytes.constData(), bytes.size()), state_.SupportIntersex);
    if (pasted != 0)
        BringUpPerson(pasted);
}

} // namespace kestrin
