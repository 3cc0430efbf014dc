#include "app/CommandLine.h"
#include "app/InstanceMessage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace quib;

namespace {

using Action = CommandLine::Action;
using Kind = InstanceMessage::Kind;
using Strings = std::vector<std::string>;

// The files that exist for these tests.
FileTest Existing(std::set<std::string> files) {
    // The set is moved into the lambda, so the returned check owns its names and may outlive this
    // call. Paths are compared as exact text.
    return [files = std::move(files)](const std::string& path) { return files.count(path) > 0; };
}

TEST(CommandLineTest, OptionsAndFiles) {
    struct Case {
        Strings arguments;
        Action action;
        bool enqueue;
        Strings files;
    };
    // /My Music/x.mp3 is listed but neither /My nor Music/x.mp3 is, which is what lets the split
    // path below be joined.
    const FileTest isFile = Existing({"/m/a.mp3", "/m/b.ogg", "/My Music/x.mp3"});
    // Where two actions meet, --stop --next gives Next, and help given after --next gives Help.
    // Files named beside -h are still collected, and a missing file stays in the list: the parser
    // does not drop it.
    const Case cases[] = {
        {{}, Action::Run, false, {}},
        {{"/m/a.mp3"}, Action::Run, false, {"/m/a.mp3"}},
        {{"/m/a.mp3", "/m/b.ogg", "missing.wav"},
         Action::Run,
         false,
         {"/m/a.mp3", "/m/b.ogg", "missing.wav"}},
        {{"-e", "/m/a.mp3", "/m/b.ogg"}, Action::Run, true, {"/m/a.mp3", "/m/b.ogg"}},
        {{"/m/a.mp3", "--enqueue"}, Action::Run, true, {"/m/a.mp3"}},
        {{"--help"}, Action::Help, false, {}},
        {{"-h", "/m/a.mp3"}, Action::Help, false, {"/m/a.mp3"}},
        {{"--version"}, Action::Version, false, {}},
        {{"--next", "--help"}, Action::Help, false, {}},
        {{"--play-pause"}, Action::PlayPause, false, {}},
        {{"--stop"}, Action::Stop, false, {}},
        {{"--next"}, Action::Next, false, {}},
        {{"--previous"}, Action::Previous, false, {}},
        {{"--stop", "--next"}, Action::Next, false, {}},
        // After "--" an option's name is a file; "-" alone is one too.
        {{"--", "--help", "-"}, Action::Run, false, {"--help", "-"}},
        // The shell split an unquoted path with a space: the joined path is the one file.
        {{"/My", "Music/x.mp3"}, Action::Run, false, {"/My Music/x.mp3"}},
        // Every argument a file of its own: they stay apart even if joined they name one.
        {{"/m/a.mp3", "/m/b.ogg"}, Action::Run, false, {"/m/a.mp3", "/m/b.ogg"}},
        {{"file:///m/a.mp3", "file://localhost/My%20Music/x.mp3"},
         Action::Run,
         false,
         {"/m/a.mp3", "/My Music/x.mp3"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments, isFile);
        // Brackets keep the argument borders visible in a failure: [/My][Music/x.mp3] is not the
        // same input as one path with a space.
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(line.action, c.action) << shown << " " << line.problem;
        EXPECT_EQ(line.enqueue, c.enqueue) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
    }
}

TEST(CommandLineTest, RefusesWhatItCannotMean) {
    // With no existing files, no joined path can turn one of these lists into a valid file.
    const FileTest none = Existing({});
    // Besides unknown options, these are pairs that contradict each other: a playback command with
    // a file, and enqueueing with a playback command. The form --enqueue=a.mp3 is refused because
    // the files are arguments of their own.
    for (const Strings& arguments :
         {Strings{"--shuffle"}, Strings{"-x", "a.mp3"}, Strings{"--next", "a.mp3"},
          Strings{"-e", "--stop"}, Strings{"--enqueue=a.mp3"}}) {
        const CommandLine line = ParseCommandLine(arguments, none);
        EXPECT_EQ(line.action, Action::Invalid) << arguments.front();
        EXPECT_FALSE(line.problem.empty()) << arguments.front();
    }
}

TEST(CommandLineTest, FileUrisGiveLocalPaths) {
    struct Case {
        const char* uri;
        // No value means the text was refused, which differs from an empty path.
        std::optional<std::string> path;
    };
    // The scheme is matched in any case and only an empty host or localhost is accepted. A query
    // and fragment are cut off, so /a.mp3?x=1#frag gives /a.mp3. Escapes are decoded once: 100%25
    // becomes 100%. A cut-off or non-hex escape refuses the whole URI, as does %00, since a path
    // cannot hold a zero byte.
    const Case cases[] = {
        {"file:///home/u/a.mp3", "/home/u/a.mp3"},
        {"FILE:///a.mp3", "/a.mp3"},
        {"file://localhost/a%20b.mp3", "/a b.mp3"},
        {"file:///%D0%BF%D0%B5%D1%81%D0%BD%D1%8F.ogg", "/песня.ogg"},
        {"file:///a.mp3?x=1#frag", "/a.mp3"},
        {"file:///100%25.wav", "/100%.wav"},
        {"file://otherhost/a.mp3", std::nullopt},
        {"file://", std::nullopt},
        {"file:///a%2", std::nullopt},
        {"file:///a%zz.mp3", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"http://host/a.mp3", std::nullopt},
        {"/plain/path.mp3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUriPath(c.uri), c.path) << c.uri;
}

TEST(CommandLineTest, HelpNamesEveryOptionAndVersionNamesTheProgram) {
    const std::string usage = UsageText("quib");
    EXPECT_EQ(usage.rfind("Usage: quib ", 0), 0u) << usage;
    // The comma in "-e," matters: a bare "-e" would already be found inside "--enqueue".
    for (const char* option : {"--enqueue", "-e,", "--play-pause", "--stop", "--next", "--previous",
                               "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(VersionText().rfind("Quib ", 0), 0u);
    EXPECT_EQ(VersionText().back(), '\n');
}

CommandLine Parsed(const Strings& arguments) {
    // No file exists here, so several arguments are never joined into one path and reach the
    // message as given.
    return ParseCommandLine(arguments, Existing({}));
}

TEST(InstanceMessageTest, OneFileOrNoneTravelsAsThePlainForwardedText) {
    // A lone file is sent as a space and its path. A relative one gets the sender's folder in
    // front, with one slash whether or not the folder ends in one; without a folder it stays
    // relative.
    EXPECT_EQ(MessageFor(Parsed({}), "/w"), "");
    EXPECT_EQ(MessageFor(Parsed({"/m/a.mp3"}), "/w"), " /m/a.mp3");
    EXPECT_EQ(MessageFor(Parsed({"rel/a.mp3"}), "/w/"), " /w/rel/a.mp3");
    EXPECT_EQ(MessageFor(Parsed({"rel/a.mp3"}), ""), " rel/a.mp3");

    // Plain text comes back whole, leading space included, and is not split at the spaces within
    // the path.
    const InstanceMessage plain = ParseInstanceMessage(" /My Music/x.mp3");
    EXPECT_EQ(plain.kind, Kind::PlainText);
    EXPECT_EQ(plain.text, " /My Music/x.mp3");
    EXPECT_EQ(ParseInstanceMessage("").kind, Kind::PlainText);
}

TEST(InstanceMessageTest, TaggedCommandsComeBackAsSent) {
    struct Case {
        Strings arguments;
        Kind kind;
        Strings files;
    };
    // Here b.ogg becomes /w/b.ogg, as the receiver may run in another folder. An -e without files
    // is still a tagged message, unlike the empty argument list.
    const Case cases[] = {
        {{"/a.mp3", "b.ogg"}, Kind::Open, {"/a.mp3", "/w/b.ogg"}},
        {{"-e", "/a.mp3"}, Kind::Enqueue, {"/a.mp3"}},
        {{"-e"}, Kind::Enqueue, {}},
        {{"--play-pause"}, Kind::PlayPause, {}},
        {{"--stop"}, Kind::Stop, {}},
        {{"--next"}, Kind::Next, {}},
        {{"--previous"}, Kind::Previous, {}},
    };
    for (const Case& c : cases) {
        const std::string text = MessageFor(Parsed(c.arguments), "/w");
        ASSERT_FALSE(text.empty());
        // The leading zero byte marks a tagged message. Plain text is empty or starts with a
        // space, so the two forms cannot be confused.
        EXPECT_EQ(text.front(), '\0');
        const InstanceMessage message = ParseInstanceMessage(text);
        EXPECT_EQ(message.kind, c.kind) << c.arguments.front();
        EXPECT_EQ(message.files, c.files) << c.arguments.front();
    }
    // A path with spaces and non-Latin letters survives whole.
    const InstanceMessage spaced =
        ParseInstanceMessage(MessageFor(Parsed({"-e", "/My Music/песня 1.ogg"}), "/w"));
    EXPECT_EQ(spaced.files, Strings{"/My Music/песня 1.ogg"});
}

TEST(InstanceMessageTest, StrangeTaggedTextsAreUnknown) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; a plain C string would end at the first. The cases are an
    // empty tag, an unknown name, a file after a command that takes none, a name in the wrong case
    // and an empty name before a file.
    for (const std::string& text :
         {"\0"s, "\0rewind"s, "\0next\0/a.mp3"s, "\0OPEN\0/a.mp3"s, "\0\0/a.mp3"s}) {
        const InstanceMessage message = ParseInstanceMessage(text);
        // The zero byte at the front is dropped from the failure text; for the one-byte case this
        // gives an empty string, not an error.
        EXPECT_EQ(message.kind, Kind::Unknown) << text.substr(1);
        EXPECT_TRUE(message.files.empty());
    }
}

} // namespace
