/*
 * Finds a person's tagged picture, resolves its file and returns it scaled, from a cache when the
 * same picture was already read at this size.
 */
#include "mainwindow/ui/tip_thumbnail.h"

#include "mainwindow/rich_tips.h"
#include "mainwindow/ui/picture_loader.h"
#include "model/attachment_path.h"
#include "model/record_store.h"

#include <QFileInfo>

namespace kestrin {

namespace {

// Enough for the people a user hovers over in one session of browsing; the
// cache starts again beyond it.
constexpr size_t MaxCachedThumbnails = 64;

} // namespace

QImage TipThumbnails::Thumbnail(const RecordStore& store,
                                const std::filesystem::path& databaseFolder, RecordId personId,
                                int width, int height)
{
    const GenAttach* attach = TaggedPictureOf(store, personId);
    if (attach == nullptr)
        return {};
    const std::filesystem::path file = ResolveAttachmentName(attach->Filename, databaseFolder);
    const QString path = QString::fromStdString(file.string());
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // The modification time and the box are part of the key, so an edited file or another tip size
    // misses the cache and is read anew.
    const Key key{personId, path, info.lastModified().toMSecsSinceEpoch(), width, height};
    if (const auto found = cache_.find(key); found != cache_.end())
        return found->second;
    QImage image = LoadPictureImage(path, QSize(width, height));
    ++filesRead_;
    if (cache_.size() >= MaxCachedThumbnails)
        cache_.clear();
    // A null image is kept too: an unreadable file isn't tried again under the same key until the
    // cache is emptied.
    cache_.emplace(key, image);
    return image;
}

} // namespace kestrin
