#include "tags/TagLibReader.h"

#include "tags/AsfCounts.h"
#include "tags/FileSource.h"
#include "tags/Id3v2Texts.h"
#include "tags/TagLibStream.h"
#include "tags/TextCodec.h"

#include <taglib/apetag.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <vector>

namespace quib {

namespace {

// ID3v1 texts in Windows-1251, trimmed as the player's own ID3v1 reader
// trims them, so that song.MP3 reads as song.mp3 does.
class Cp1251Handler final : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        const std::string_view raw(data.data(), data.size());
        return {Cp1251ToUtf8(TrimTrailingControl(raw)), TagLib::String::UTF8};
    }
};

void UseCp1251ForID3v1() {
    static Cp1251Handler handler;
    static const bool installed = (TagLib::ID3v1::Tag::setStringHandler(&handler), true);
    (void)installed;
}

std::string Text(const TagLib::String& text) {
    return std::string(TrimControl(text.to8Bit(true)));
}

// The iTunes-style free-form atoms ("----:com.apple.iTunes:replaygain_track_gain"),
// which TagLib leaves out of an MP4 file's properties, by their upper-cased names.
TagLib::PropertyMap FreeFormAtoms(const TagLib::MP4::Tag& tag) {
    static const std::string kPrefix = "----:COM.APPLE.ITUNES:";
    TagLib::PropertyMap atoms;
    for (const auto& [key, item] : tag.itemMap()) {
        const std::string name = AsciiUpper(key.to8Bit(true));
        if (name.size() > kPrefix.size() && name.starts_with(kPrefix))
            atoms.insert(name.substr(kPrefix.size()), item.toStringList());
    }
    return atoms;
}

// The tag maps a file's fields are looked up in, best first. An MP3's
// ReplayGain is often in an APE tag beside its ID3v2 tag.
std::vector<TagLib::PropertyMap> PropertyMaps(TagLib::File& file) {
    std::vector<TagLib::PropertyMap> maps{file.properties()};
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file); mpeg && mpeg->hasAPETag())
        maps.push_back(mpeg->APETag()->properties());
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file); mp4 && mp4->tag())
        maps.push_back(FreeFormAtoms(*mp4->tag()));
    return maps;
}

std::string Property(const std::vector<TagLib::PropertyMap>& maps, const char* key) {
    for (const auto& map : maps) {
        auto it = map.find(key);
        if (it == map.end())
            continue;
        for (const auto& value : it->second)
            if (std::string text = Text(value); !text.empty())
                return text;
    }
    return {};
}

// The leading number of a text such as "-6.48 dB", "+1.2" or "0.988".
std::optional<double> LeadingNumber(std::string_view text) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

unsigned LeadingWhole(std::string_view text) {
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Gains beyond +-60 dB and peaks beyond 10 times full scale are no real
// measurements; they are taken as absent.
std::optional<double> Within(std::optional<double> value, double low, double high) {
    if (value && (*value < low || *value > high))
        return std::nullopt;
    return value;
}

// An Opus file's R128 gains are Q7.8 dB towards -23 LUFS; ReplayGain aims 5 dB
// louder, at -18 LUFS.
std::optional<double> R128Gain(const std::vector<TagLib::PropertyMap>& maps, const char* key) {
    const std::string text = Property(maps, key);
    int q78 = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), q78);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return q78 / 256.0 + 5.0;
}

void TakeReplayGain(TagLib::File& file, const std::vector<TagLib::PropertyMap>& maps,
                    TagFields& fields) {
    fields.TrackGain = Within(LeadingNumber(Property(maps, "REPLAYGAIN_TRACK_GAIN")), -60, 60);
    fields.TrackPeak = Within(LeadingNumber(Property(maps, "REPLAYGAIN_TRACK_PEAK")), 0, 10);
    fields.AlbumGain = Within(LeadingNumber(Property(maps, "REPLAYGAIN_ALBUM_GAIN")), -60, 60);
    fields.AlbumPeak = Within(LeadingNumber(Property(maps, "REPLAYGAIN_ALBUM_PEAK")), 0, 10);
    if (!dynamic_cast<TagLib::Ogg::Opus::File*>(&file))
        return;
    if (!fields.TrackGain)
        fields.TrackGain = Within(R128Gain(maps, "R128_TRACK_GAIN"), -60, 60);
    if (!fields.AlbumGain)
        fields.AlbumGain = Within(R128Gain(maps, "R128_ALBUM_GAIN"), -60, 60);
}

void FillFrom(const std::vector<TagLib::PropertyMap>& maps, std::string& field, const char* key) {
    if (field.empty())
        field = Property(maps, key);
}

// The common fields come from the file's main tag, which for files with
// several tags takes each field from the first that has it; the property
// maps fill what it lacks (a WAV file's INFO chunk, for one).
TagFields FieldsOf(TagLib::File& file) {
    TagFields fields;
    if (const TagLib::Tag* tag = file.tag()) {
        fields.Title = Text(tag->title());
        fields.Artist = Text(tag->artist());
        fields.Album = Text(tag->album());
        fields.Genre = Text(tag->genre());
        fields.Comment = Text(tag->comment());
        fields.Year = tag->year();
        fields.Track = tag->track();
    }
    const auto maps = PropertyMaps(file);
    FillFrom(maps, fields.Title, "TITLE");
    FillFrom(maps, fields.Artist, "ARTIST");
    FillFrom(maps, fields.Album, "ALBUM");
    FillFrom(maps, fields.Genre, "GENRE");
    FillFrom(maps, fields.Comment, "COMMENT");
    if (fields.Year == 0)
        fields.Year = LeadingWhole(Property(maps, "DATE"));
    if (fields.Track == 0)
        fields.Track = LeadingWhole(Property(maps, "TRACKNUMBER"));
    TakeReplayGain(file, maps, fields);
    return fields;
}

// TagLib reads UTF-16 text without a byte order mark as empty.
void FillFromID3v2Texts(ByteSource& source, TagFields& fields) {
    Id3v2Texts texts;
    if (!texts.ReadFrom(source))
        return;
    if (fields.Title.empty())
        fields.Title = texts.Title;
    if (fields.Artist.empty())
        fields.Artist = texts.Artist;
}

bool ReadThrough(ByteSource& source, const std::string& name, TagFields& fields) {
    UseCp1251ForID3v1();
    if (!AsfCountsFit(source))
        return false;
    try {
        TagLibStream stream(source, name);
        TagLib::FileRef ref(&stream, false);
        if (ref.isNull() || !ref.file()->isValid())
            return false;
        fields = FieldsOf(*ref.file());
        if (fields.Title.empty() || fields.Artist.empty())
            FillFromID3v2Texts(source, fields);
        return true;
    } catch (const std::exception&) {
        // TagLib reports damage by validity, not by exceptions; what can
        // still come is an allocation failure, and a file whose tags cannot
        // be read is a file without tags here.
        return false;
    }
}

} // namespace

bool TagLibReader::ReadFromFile(const std::string& fileName) {
    Fields = {};
    FileSource file;
    return file.Open(fileName) && ReadThrough(file, fileName, Fields);
}

bool TagLibReader::ReadFrom(ByteSource& source, const std::string& name) {
    Fields = {};
    return ReadThrough(source, name, Fields);
}

bool TagLibReader::ReadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    Fields = {};
    MemorySource memory(bytes);
    return ReadThrough(memory, name, Fields);
}

} // namespace quib
