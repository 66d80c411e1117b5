#pragma once

// The person's picture for the hover tips, read scaled into the tip's box
// and kept for the next tips of the same person while the file is
// unchanged.

#include "model/records.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <filesystem>
#include <map>
#include <tuple>

namespace kestrin {

class RecordStore;

class TipThumbnails
{
  public:
    // The first picture tagged for reports of the person, shrunk to fit the
    // box (never enlarged); a null image when there is none or it cannot be
    // read. A relative file name is taken from the database's folder.
    QImage Thumbnail(const RecordStore& store, const std::filesystem::path& databaseFolder,
                     RecordId personId, int width, int height);
    // How many pictures were read from their files (tests).
    int FilesRead() const { return filesRead_; }

  private:
    using Key = std::tuple<RecordId, QString, qint64, int, int>;
    std::map<Key, QImage> cache_;
    int filesRead_ = 0;
};

} // namespace kestrin
