/*
 * Turns the bytes of an XSPF document into playlist entries in one forward pass. Read looks for
 * the start of a track, and ReadTrack consumes that element's children and appends an entry if a
 * location was found. Both advance the same stream reader, so each child must be consumed to its
 * end before the next one is asked for.
 */
#include "playlist/XspfReader.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <optional>

namespace quib {

namespace {

std::string LocationOf(const std::string& uri, const std::string& folder) {
    if (IsUrl(uri))
        return uri;
    // A file: URI is passed on still percent-encoded; other references are decoded first.
    if (uri.rfind("file:", 0) == 0 || uri.rfind("FILE:", 0) == 0)
        return ResolveLocation(uri, folder);
    return ResolveLocation(PercentDecoded(uri), folder);
}

// The element's text, or nothing when it is longer than a line may be.
std::optional<std::string> BoundedText(QXmlStreamReader& xml) {
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    // The element is already consumed here, so the caller can go on with the next child after a
    // refusal.
    if (static_cast<std::size_t>(text.size()) > kMaxPlayListLine)
        return std::nullopt;
    return text.trimmed().toStdString();
}

class XspfParser {
public:
    // Neither argument is copied: the bytes and the folder string must outlive the parser.
    XspfParser(std::string_view bytes, const std::string& folder)
        : xml_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())))
        , folder_(folder) {}

    PlayListEntries Read() {
        while (!xml_.atEnd() && entries_.size() < kMaxPlayListEntries) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                break;
            if (token == QXmlStreamReader::StartElement && xml_.name() == u"track")
                ReadTrack();
        }
        return std::move(entries_);
    }

private:
    void ReadTrack() {
        PlayListEntry entry;
        bool located = false;
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == u"location" && !located) {
                // An overlong location leaves located false, so a later one in the same track can
                // still serve.
                if (const auto text = BoundedText(xml_)) {
                    entry.location = LocationOf(*text, folder_);
                    located = true;
                }
            } else if (name == u"title") {
                if (const auto text = BoundedText(xml_))
                    entry.title = *text;
            } else if (name == u"duration") {
                bool ok = false;
                const qlonglong ms = xml_.readElementText().trimmed().toLongLong(&ok);
                // The limit of one year keeps the seconds within int. Adding 500 rounds to the
                // nearest second: 1499 ms gives 1, 1500 ms gives 2.
                if (ok && ms >= 0 && ms < 1000LL * 3600 * 24 * 365)
                    entry.seconds = static_cast<int>((ms + 500) / 1000);
            } else {
                xml_.skipCurrentElement();
            }
        }
        // Also reached when the document breaks off inside the track, which then keeps what was
        // read.
        if (!entry.location.empty())
            entries_.push_back(std::move(entry));
    }

    QXmlStreamReader xml_;
    const std::string& folder_;
    PlayListEntries entries_;
};

} // namespace

PlayListEntries ReadXspf(std::string_view bytes, const std::string& folder) {
    return XspfParser(bytes, folder).Read();
}

} // namespace quib
