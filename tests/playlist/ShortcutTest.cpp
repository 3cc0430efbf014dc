/*
 * Builds Windows shortcut files byte by byte and checks which paths ParseShortcut reads from them
 * and which file ResolveShortcut picks. A test sets fields of LinkFixture, Build turns them into
 * bytes, and these are either parsed in memory or written to a temporary folder and resolved from
 * there. The damage tests patch numbers at computed offsets, so a change to the layout in Build or
 * LinkInfo must be carried over to them.
 */
#include "playlist/Shortcut.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using namespace quib;
using quibtest::Bytes;

namespace {

// These bits in the header's flags tell which optional sections follow it; kIsUnicode instead sets
// the character width of the string sections.
constexpr std::uint32_t kHasIdList = 0x01, kHasLinkInfo = 0x02, kHasName = 0x04,
                        kHasRelativePath = 0x08, kIsUnicode = 0x80;

std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Describes one shortcut. A section is written only if its bit is set in Flags, so filling in
// Relative or LocalBase alone has no effect on the output.
struct LinkFixture {
    std::uint32_t Flags = 0;
    std::string LocalBase;   // ANSI
    std::u16string WideBase; // with a 0x24-byte LinkInfo header when set
    std::string Suffix;
    bool NetworkOnly = false;
    std::string Name = "a comment";
    std::string Relative;
    std::size_t IdListSize = 20;

    // Offsets count from the start of the LinkInfo block, so they include its header. With the
    // short header (28 bytes), the 17-byte volume block and the base "C:\a.mp3", the base starts
    // at 45, the suffix at 45 + 8 + 1 = 54, and with an empty suffix the block is 55 bytes long.
    Bytes LinkInfo() const {
        const bool wide = !WideBase.empty();
        const std::uint32_t header = wide ? 0x24 : 0x1C;
        Bytes volume;
        volume.U32(0x11).U32(3).U32(0x1234).U32(0x10).U8(0);
        const std::uint32_t volumeOffset = header;
        const std::uint32_t baseOffset = volumeOffset + volume.Size();
        const std::uint32_t suffixOffset = baseOffset + LocalBase.size() + 1;
        const std::uint32_t wideOffset = suffixOffset + Suffix.size() + 1;
        Bytes body;
        // The order here has to match the offsets computed above: volume, base, suffix, then the
        // wide base, each string with its terminating zero.
        body.Append(volume).Text(LocalBase).U8(0).Text(Suffix).U8(0);
        if (wide)
            body.Wide(WideBase).U16(0);
        Bytes info;
        // The third number marks what the block describes: 1 for a local volume and base path, 2
        // for a network location alone.
        info.U32(header + body.Size()).U32(header).U32(NetworkOnly ? 2 : 1);
        info.U32(volumeOffset).U32(baseOffset).U32(0).U32(suffixOffset);
        if (wide)
            info.U32(wideOffset).U32(0);
        info.Append(body);
        return info;
    }

    // Writes a character count, not a byte count, and no terminating zero: "a.mp3" is 5 followed
    // by 5 bytes, or by 10 when kIsUnicode is set. Each byte is widened on its own, so only ASCII
    // text comes out right in the wide form.
    Bytes StringData(const std::string& text) const {
        Bytes s;
        s.U16(static_cast<std::uint16_t>(text.size()));
        if (Flags & kIsUnicode)
            for (char c : text)
                s.U16(static_cast<std::uint8_t>(c));
        else
            s.Text(text);
        return s;
    }

    Bytes Build() const {
        Bytes link;
        // The fixed header adds up to 76 bytes (0x4C, its own first field), so the first optional
        // section starts at offset 76.
        link.U32(0x4C).U32(0x00021401).U16(0).U16(0).U8(0xC0).Fill(6).U8(0x46);
        link.U32(Flags).U32(0x20).Fill(24).U32(1000).U32(0).U32(1).U16(0).Fill(10);
        // The optional sections have no directory; a reader finds each one by stepping over those
        // before it, so their order must stay as it is.
        if (Flags & kHasIdList)
            link.U16(static_cast<std::uint16_t>(IdListSize)).Fill(IdListSize, 0x1F);
        if (Flags & kHasLinkInfo)
            link.Append(LinkInfo());
        if (Flags & kHasName)
            link.Append(StringData(Name));
        if (Flags & kHasRelativePath)
            link.Append(StringData(Relative));
        link.U32(0); // terminal block of the extra data
        return link;
    }
};

std::optional<ShortcutPaths> Parse(const Bytes& bytes) {
    return ParseShortcut(bytes.Data());
}

} // namespace

TEST(Shortcut, ReadsTheLocalPathAndTheRelativePath) {
    LinkFixture f;
    f.Flags = kHasIdList | kHasLinkInfo | kHasName | kHasRelativePath;
    f.LocalBase = "C:\\Music\\";
    f.Suffix = "a.mp3";
    f.Relative = "..\\Music\\a.mp3";
    auto paths = Parse(f.Build());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->LocalPath, "C:/Music/a.mp3");
    EXPECT_EQ(paths->RelativePath, "../Music/a.mp3");

    // LocalBase still holds the C: path here, so the result shows which of the two bases is
    // chosen.
    f.Flags |= kIsUnicode;
    f.WideBase = u"D:\\Музыка\\б.ogg";
    f.Suffix = "";
    paths = Parse(f.Build());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->LocalPath, "D:/Музыка/б.ogg") << "the Unicode path wins";
    EXPECT_EQ(paths->RelativePath, "../Music/a.mp3");

    f = LinkFixture();
    f.Flags = kHasLinkInfo;
    f.LocalBase = "C:\\\xCC\xF3\xE7\xFB\xEA\xE0.mp3"; // Windows-1251
    EXPECT_EQ(Parse(f.Build())->LocalPath, "C:/Музыка.mp3");
}

TEST(Shortcut, RejectsDamagedOrForeignBytes) {
    LinkFixture f;
    f.Flags = kHasIdList | kHasLinkInfo | kHasName | kHasRelativePath | kIsUnicode;
    f.LocalBase = "C:\\a.mp3";
    f.Relative = "a.mp3";
    // The undamaged bytes must parse first, otherwise the rejections below would prove nothing.
    // Each patch then works on a fresh copy, so a case has just one fault.
    const Bytes good = f.Build();
    ASSERT_TRUE(Parse(good));
    // The LinkInfo block follows the 76-byte header, the 2-byte list size and the 20-byte ID list,
    // so it starts at 98.
    const std::size_t linkInfo = 76 + 2 + f.IdListSize;

    std::vector<Bytes> bad;
    bad.push_back(Bytes());
    bad.push_back(Bytes(good).Patch32(0, 0x4D));              // header size
    bad.push_back(Bytes(good).Patch32(4, 0x00021402));        // class id
    bad.push_back(Bytes(good).Patch16(76, 0xFFFF));           // ID list past the end
    bad.push_back(Bytes(good).Patch32(linkInfo, 0x7FFFFFFF)); // LinkInfo size
    bad.push_back(Bytes(good).Patch32(linkInfo, 4));          // LinkInfo smaller than its header
    bad.push_back(Bytes(good).Patch32(linkInfo + 4, 0x7FFFFFFF));  // LinkInfo header size
    bad.push_back(Bytes(good).Patch32(linkInfo + 16, 0xFFFFFFF0)); // base path offset
    // The cuts fall inside the header (40), halfway through the ID list's size (77), halfway
    // through the LinkInfo size at 98 to 101 (100), and within the LinkInfo block (130).
    for (std::size_t cut : {40u, 77u, 100u, 130u}) {
        Bytes part;
        part.Append(std::vector<std::uint8_t>(good.Data().begin(), good.Data().begin() + cut));
        bad.push_back(part);
    }
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(Parse(bad[i])) << "case " << i;

    // A string count running past the end.
    LinkFixture s;
    s.Flags = kHasRelativePath;
    s.Relative = "a.mp3";
    Bytes strings = s.Build();
    EXPECT_FALSE(Parse(Bytes(strings).Patch16(76, 0x7FFF)));
    // A base path whose terminating zero lies beyond the LinkInfo's end.
    LinkFixture t;
    t.Flags = kHasLinkInfo;
    t.LocalBase = "C:\\a.mp3";
    // With no ID list the LinkInfo size sits at 76. The base starts at 28 + 17 = 45, so a size of
    // 48 leaves just "C:\" inside the block.
    EXPECT_FALSE(Parse(t.Build().Patch32(76, 0x1C + 0x11 + 3)));
}

TEST(Shortcut, ResolvesDriveLettersFromTheRootAndPrefersExistingFiles) {
    quibtest::TempDir dir;
    const std::string target = dir.Write("music/a.mp3", "x");
    const std::string besideLink = dir.Write("links/a.mp3", "x");

    LinkFixture f;
    f.Flags = kHasLinkInfo | kHasRelativePath;
    // The drive letter is dropped and the rest is taken from the root, so "Z:" before the
    // backslashed target leads back to the same file.
    f.LocalBase = "Z:" + Backslashed(target);
    f.Relative = "..\\music\\a.mp3";
    const std::string link = dir.Write("links/a.lnk", f.Build().Data());
    EXPECT_EQ(ResolveShortcut(link), target);

    f.LocalBase = "C:\\no\\such\\file.mp3";
    EXPECT_EQ(ResolveShortcut(dir.Write("links/b.lnk", f.Build().Data())), target)
        << "the relative path, against the link's folder, when only it exists";

    // Neither path exists now, and the local one is still returned, with its drive removed, rather
    // than an empty string.
    f.Relative = "gone.mp3";
    EXPECT_EQ(ResolveShortcut(dir.Write("links/c.lnk", f.Build().Data())), "/no/such/file.mp3");

    LinkFixture relativeOnly;
    relativeOnly.Flags = kHasRelativePath;
    relativeOnly.Relative = "a.mp3";
    EXPECT_EQ(ResolveShortcut(dir.Write("links/d.lnk", relativeOnly.Build().Data())), besideLink);
}

TEST(Shortcut, FollowsOneLevelAndIgnoresNetworkPaths) {
    quibtest::TempDir dir;
    LinkFixture inner;
    inner.Flags = kHasRelativePath;
    inner.Relative = "song.mp3";
    // The song exists, so a second hop would succeed; getting inner.lnk back shows that resolving
    // stops after one.
    dir.Write("song.mp3", "x");
    const std::string innerLink = dir.Write("inner.lnk", inner.Build().Data());
    LinkFixture outer;
    outer.Flags = kHasRelativePath;
    outer.Relative = "inner.lnk";
    EXPECT_EQ(ResolveShortcut(dir.Write("outer.lnk", outer.Build().Data())), innerLink);

    LinkFixture network;
    network.Flags = kHasLinkInfo;
    network.NetworkOnly = true;
    EXPECT_EQ(ResolveShortcut(dir.Write("net.lnk", network.Build().Data())), "");
    // The block now claims a local path, but a base starting with two backslashes names a server
    // share and is turned down as well.
    network.NetworkOnly = false;
    network.LocalBase = "\\\\server\\share\\a.mp3";
    EXPECT_EQ(ResolveShortcut(dir.Write("unc.lnk", network.Build().Data())), "");

    // Bytes that are no shortcut, a missing file and a folder all give an empty string instead of
    // an exception.
    EXPECT_EQ(ResolveShortcut(dir.Write("text.lnk", "not a shortcut")), "");
    EXPECT_EQ(ResolveShortcut(dir.Path().string() + "/missing.lnk"), "");
    EXPECT_EQ(ResolveShortcut(dir.Path().string()), "");
}
