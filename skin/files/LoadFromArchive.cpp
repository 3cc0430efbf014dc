/*
 * Walks the archive from the front and decodes the entries whose name matches into the caller's
 * bitmap.
 */
#include "skin/files/LoadFromArchive.h"

#include "skin/files/ArchiveReader.h"
#include "skin/files/SkinFileError.h"

namespace quib {

void LoadFromArchive(const std::string& archivePath, std::string_view entryName,
                     gfx::Bitmap& bitmap, const std::function<void()>& pumpMessages,
                     const gfx::BmpLimits& limits) {
    ArchiveReader reader(archivePath);
    for (std::int32_t i = 0; i < reader.EntryCount(); ++i) {
        std::optional<ArchiveEntryHeader> header = reader.ReadEntryHeader();
        if (!header) {
            return;
        }
        if (pumpMessages) {
            pumpMessages();
        }
        // Unpacked even when the name differs: the archive stores no compressed length, so the
        // next header is found only by inflating up to it.
        std::vector<std::uint8_t> content = reader.InflateEntry(*header);
        if (header->name != entryName) {
            continue;
        }
        try {
            // A decoding error is thrown before the assignment takes place, which keeps an earlier
            // match intact.
            bitmap = gfx::DecodeBmp(content, limits);
        } catch (const gfx::BmpError& error) {
            throw InvalidBitmapError(archivePath + ": entry \"" + header->name +
                                     "\" is not a valid BMP: " + error.what());
        }
    }
}

} // namespace quib
