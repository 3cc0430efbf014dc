/*
 * Puts the player on the session bus as an MPRIS 2 object, so that desktop controls can read its
 * state and steer it. Calls enter through handleMessage, which sorts them by interface; commands
 * go to the main window, while state is read afresh from the model and the BASS channel into a
 * snapshot. A timer compares each snapshot with the last one and sends PropertiesChanged and
 * Seeked for the differences. Commands and property writes run the same comparison right after
 * their reply, so their effects are announced without waiting for the timer.
 */
#include "app/MprisService.h"

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/MprisIntrospection.h"
#include "app/MprisState.h"
#include "app/SharedState.h"
#include "app/TrackTags.h"
#include "playback/StreamAddress.h"
#include "playlist/TrackText.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quib {

namespace {

constexpr const char* kBusName = "org.mpris.MediaPlayer2.quib";
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kIntrospectableInterface = "org.freedesktop.DBus.Introspectable";
constexpr int kPollMs = 200;

// The MIME types of the desktop entry, from the build's one list.
QStringList SupportedMimeTypes() {
    // Empty parts are dropped, so a stray comma in the list does not announce an empty type.
    return QString(QUIB_MIME_TYPES).split(',', Qt::SkipEmptyParts);
}

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Rounded rather than cut, so a value such as 0.9999999 s becomes 1000000 and not 999999.
std::int64_t SecondsToUs(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

} // namespace

// The environment's address wins; otherwise the socket named bus in the runtime folder is tried.
// An empty result means that neither was found.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative folder would depend on the working directory, so it counts as none.
    if (!runtime || runtime[0] != '/')
        return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    // A path that exists but is no socket, such as a plain file, is refused here instead of
    // failing later at the connection.
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return {};
    return "unix:path=" + socket;
}

class MprisService::Impl final : public QDBusVirtualObject {
public:
    // Each step needs the one before it, and the first that fails throws MprisError through Fail.
    // The object is registered before the bus name, so a client that sees the name appear already
    // finds something to talk to.
    Impl(MainWindow& form, SharedState& shared, std::function<void()> raise,
         const std::string& busAddress)
        : form_(form)
        , shared_(shared)
        , raise_(std::move(raise))
        , connectionName_(QStringLiteral("quib-mpris-%1").arg(++connections_))
        , connection_(QDBusConnection::connectToBus(Q(busAddress), connectionName_)) {
        if (!connection_.isConnected())
            Fail("cannot reach the session bus: " + connection_.lastError().message());
        if (!connection_.registerVirtualObject(kObjectPath, this, QDBusConnection::SingleNode))
            Fail("cannot serve " + QString(kObjectPath) + ": " + connection_.lastError().message());
        if (!connection_.registerService(kBusName))
            Fail("the name " + QString(kBusName) +
                 " is taken: " + connection_.lastError().message());
        // The first poll needs a state to compare with; with the default snapshot, everything
        // already set would look like a change.
        last_ = Take();
        lastFile_ = CurrentFile();
        lastPositionUs_ = PositionUs();
        sincePoll_.start();
        poll_.setInterval(kPollMs);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
    }

    // The timer stops first so that no poll runs on a connection being taken down. The name goes
    // before the object, the reverse of the constructor, so clients are not led to an object that
    // is gone.
    ~Impl() override {
        poll_.stop();
        connection_.unregisterService(kBusName);
        connection_.unregisterObject(kObjectPath);
        QDBusConnection::disconnectFromBus(connectionName_);
    }

    // Runs from the timer and after handled commands, so the time between two calls varies and is
    // measured rather than taken to be kPollMs.
    void Poll() {
        const MprisSnapshot now = Take();
        // A station's new title is new metadata, like a new file.
        const bool titleChanged = form_.StationTitle() != lastStationTitle_;
        lastStationTitle_ = form_.StationTitle();
        const bool fileChanged = CurrentFile() != lastFile_ || titleChanged;
        const std::vector<std::string_view> changed = ChangedProperties(last_, now, fileChanged);
        // The row and the playlist count as well as the file: the same file standing in two rows
        // is still two tracks, with different track ids.
        const bool trackChanged =
            fileChanged || now.playlist != last_.playlist || now.row != last_.row;
        if (trackChanged)
            lastFile_ = CurrentFile();
        const std::int64_t position = PositionUs();
        // The timer counts milliseconds and positions are in microseconds: 200 ms becomes 200000.
        // The restart also begins the next interval, so it must happen once per poll.
        const std::int64_t elapsed = sincePoll_.restart() * 1000;
        // A new track or a stop moves the position too, but that is no seek, so Seeked is held
        // back. The last status tells PositionJumped whether the position was expected to advance
        // during the interval.
        if (!trackChanged && now.status != MprisStatus::Stopped &&
            PositionJumped(lastPositionUs_, position, elapsed,
                           last_.status == MprisStatus::Playing))
            SendSeeked(position);
        // Stored before the early return below; otherwise a poll without changed properties would
        // leave an old position to be measured against a new interval.
        lastPositionUs_ = position;
        last_ = now;
        if (changed.empty())
            return;
        QVariantMap values;
        // The values come from PlayerProperty, as for Get, so the signal and a later read are
        // built the same way.
        for (std::string_view name : changed)
            values.insert(Q(name), PlayerProperty(Q(name)));
        QDBusMessage signal =
            QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, "PropertiesChanged");
        // The last list is for properties named without a value; it is empty because the new
        // values are sent along.
        signal << QString(kPlayerInterface) << values << QStringList();
        connection_.send(signal);
    }

    // True means the call has been answered here; false lets Qt answer with an error. D-Bus allows
    // a call without an interface, so such calls are sorted by member: Introspect first, then
    // Raise and Quit, and the rest go to the player.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString interface = message.interface();
        const QString member = message.member();
        if (interface == kIntrospectableInterface ||
            (interface.isEmpty() && member == "Introspect")) {
            Reply(message, {QString(kIntrospection)});
            return true;
        }
        if (interface == kPropertiesInterface)
            return HandleProperties(message);
        if (interface == kRootInterface || (interface.isEmpty() && IsRootMethod(member)))
            return HandleRootMethod(message);
        if (interface == kPlayerInterface || interface.isEmpty())
            return HandlePlayerMethod(message);
        return false;
    }

    QString introspect(const QString&) const override {
        // Only the interfaces, as the connection wraps them in its own node.
        const QString xml = kIntrospection;
        // The cut begins at the first MPRIS interface and ends before the closing node tag, so the
        // document type, the outer node and the two standard interfaces stay out. It relies on
        // those standing first in kIntrospection.
        const qsizetype from = xml.indexOf("<interface name=\"org.mpris.MediaPlayer2\">");
        const qsizetype to = xml.lastIndexOf("</node>");
        return xml.mid(from, to - from);
    }

private:
    // Called only from the constructor. As that then throws, ~Impl does not run, so the named
    // connection has to be closed here.
    [[noreturn]] void Fail(const QString& why) {
        QDBusConnection::disconnectFromBus(connectionName_);
        throw MprisError(why.toStdString());
    }

    static bool IsRootMethod(const QString& member) {
        return member == "Raise" || member == "Quit";
    }

    void Reply(const QDBusMessage& call, const QVariantList& values = {}) {
        connection_.send(call.createReply(values));
    }
    void ReplyError(const QDBusMessage& call, const char* name, const QString& text) {
        connection_.send(call.createErrorReply(name, text));
    }

    bool HandleRootMethod(const QDBusMessage& call) {
        const QString member = call.member();
        if (member == "Raise") {
            Reply(call);
            // The callback may be empty; Raise is then answered and does nothing more.
            if (raise_)
                raise_();
            return true;
        }
        if (member == "Quit") {
            // Answered first: closing the main window ends the program.
            Reply(call);
            form_.Close();
            return true;
        }
        return false;
    }

    // A known member falls through to the shared reply and poll at the end. An unknown one, or one
    // with the wrong number of arguments, returns false before any reply is sent.
    bool HandlePlayerMethod(const QDBusMessage& call) {
        const QString member = call.member();
        const QVariantList args = call.arguments();
        if (member == "Next")
            form_.NextCommand();
        else if (member == "Previous")
            form_.PreviousCommand();
        else if (member == "PlayPause")
            form_.PlayPauseCommand();
        else if (member == "Pause") {
            // PlayPauseCommand is a toggle, so the status is checked first: a Pause sent to a
            // paused track would otherwise start it. Play makes the opposite check.
            if (Take().status == MprisStatus::Playing)
                form_.PlayPauseCommand();
        } else if (member == "Play") {
            if (Take().status != MprisStatus::Playing)
                form_.PlayPauseCommand();
        } else if (member == "Stop")
            form_.StopCommand();
        else if (member == "Seek" && args.size() == 1)
            Seek(args[0].toLongLong());
        else if (member == "SetPosition" && args.size() == 2)
            SetPosition(args[0].value<QDBusObjectPath>().path(), args[1].toLongLong());
        else if (member == "OpenUri" && args.size() == 1) {
            const std::optional<std::string> path = FileUriPath(args[0].toString().toStdString());
            // The error is the whole answer, so this returns before the shared reply: a call must
            // not be answered twice.
            if (!path) {
                ReplyError(call, "org.freedesktop.DBus.Error.NotSupported",
                           "only file:// URIs of this machine are opened");
                return true;
            }
            form_.AppendAndPlay(*path);
        } else
            return false;
        Reply(call);
        // Announces the command's effect now instead of up to 200 ms later.
        Poll();
        return true;
    }

    bool HandleProperties(const QDBusMessage& call) {
        const QVariantList args = call.arguments();
        const QString member = call.member();
        // value(0) gives an empty string when there are no arguments, where args[0] would be out
        // of range.
        const QString interface = args.value(0).toString();
        if (member == "GetAll" && args.size() == 1) {
            // An interface other than the two MPRIS ones gets an empty map, not an error.
            Reply(call, {AllProperties(interface)});
            return true;
        }
        if (member == "Get" && args.size() == 2) {
            const QVariant value = interface == kRootInterface ? RootProperty(args[1].toString())
                                   : interface == kPlayerInterface
                                       ? PlayerProperty(args[1].toString())
                                       : QVariant();
            // An invalid QVariant is how the property readers say that they do not know a name.
            if (!value.isValid()) {
                ReplyError(call, "org.freedesktop.DBus.Error.InvalidArgs",
                           "no property " + args[1].toString() + " on " + interface);
                return true;
            }
            // The reply's type is a D-Bus variant, so the value is wrapped; sent bare, it would go
            // out as its own type, for instance a plain string.
            Reply(call, {QVariant::fromValue(QDBusVariant(value))});
            return true;
        }
        if (member == "Set" && args.size() == 3) {
            const QVariant value = args[2].value<QDBusVariant>().variant();
            // SetPlayerProperty runs only for the player interface, as the root one has no
            // writable property. Refused values end in the same error as read-only names.
            if (interface != kPlayerInterface || !SetPlayerProperty(args[1].toString(), value)) {
                ReplyError(call, "org.freedesktop.DBus.Error.PropertyReadOnly",
                           args[1].toString() + " cannot be set");
                return true;
            }
            Reply(call);
            Poll();
            return true;
        }
        return false;
    }

    // These lists, the branches of RootProperty and PlayerProperty, and kIntrospection have to
    // agree. A name listed here without a branch there would put an invalid QVariant into the map,
    // which D-Bus cannot carry.
    QVariantMap AllProperties(const QString& interface) const {
        static const QStringList root = {"CanQuit",           "CanRaise",     "HasTrackList",
                                         "Identity",          "DesktopEntry", "SupportedUriSchemes",
                                         "SupportedMimeTypes"};
        static const QStringList player = {
            "PlaybackStatus", "LoopStatus", "Rate",        "Shuffle",     "Metadata",
            "Volume",         "Position",   "MinimumRate", "MaximumRate", "CanGoNext",
            "CanGoPrevious",  "CanPlay",    "CanPause",    "CanSeek",     "CanControl"};
        QVariantMap values;
        if (interface == kRootInterface)
            for (const QString& name : root)
                values.insert(name, RootProperty(name));
        if (interface == kPlayerInterface)
            for (const QString& name : player)
                values.insert(name, PlayerProperty(name));
        return values;
    }

    QVariant RootProperty(const QString& name) const {
        if (name == "CanQuit" || name == "CanRaise")
            return true;
        if (name == "HasTrackList")
            return false;
        if (name == "Identity")
            return QStringLiteral("Quib");
        if (name == "DesktopEntry")
            return QStringLiteral("quib");
        if (name == "SupportedUriSchemes")
            return QStringList{"file"};
        if (name == "SupportedMimeTypes")
            return SupportedMimeTypes();
        return {};
    }

    QVariant PlayerProperty(const QString& name) const {
        // Taken anew for each property, so the values of one GetAll can lie a moment apart.
        const MprisSnapshot s = Take();
        if (name == "PlaybackStatus")
            return Q(StatusName(s.status));
        if (name == "LoopStatus")
            return Q(LoopStatusName(s.repeat));
        if (name == "Shuffle")
            return s.shuffle;
        if (name == "Volume")
            return s.volume;
        // Equal minimum and maximum tell clients that the speed is fixed.
        if (name == "Rate" || name == "MinimumRate" || name == "MaximumRate")
            return 1.0;
        if (name == "Metadata")
            return Metadata(s);
        // The cast picks the 64-bit type that Qt sends as D-Bus "x", the type declared for
        // Position.
        if (name == "Position")
            return static_cast<qlonglong>(PositionUs());
        if (name == "CanGoNext")
            return s.canGoNext;
        if (name == "CanGoPrevious")
            return s.canGoPrevious;
        if (name == "CanPlay")
            return s.canPlay;
        if (name == "CanPause")
            return s.canPause;
        if (name == "CanSeek")
            return s.canSeek;
        if (name == "CanControl")
            return true;
        return {};
    }

    // The result says whether the request is accepted, not whether anything changed: "Track" and
    // Rate return true and alter nothing.
    bool SetPlayerProperty(const QString& name, const QVariant& value) {
        if (name == "LoopStatus") {
            const QString loop = value.toString();
            // Repeating one track is no mode of this player: asked for, it is left as it is.
            if (loop == "None" || loop == "Playlist")
                form_.SetRepeat(loop == "Playlist");
            return loop == "None" || loop == "Playlist" || loop == "Track";
        }
        if (name == "Shuffle") {
            form_.SetShuffle(value.toBool());
            return true;
        }
        if (name == "Volume") {
            const double volume = value.toDouble();
            // Clamping cannot mend a NaN, so it is refused, as are the infinities. Finite values
            // are pulled into range: 1.5 sets 1.0 and -0.2 sets 0.
            if (!std::isfinite(volume))
                return false;
            form_.SetMasterVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
            return true;
        }
        return name == "Rate"; // one rate only: a request for another changes nothing
    }

    QVariantMap Metadata(const MprisSnapshot& s) const {
        QVariantMap map;
        map.insert("mpris:trackid",
                   QVariant::fromValue(QDBusObjectPath(Q(TrackObjectPath(s.playlist, s.row)))));
        // Without a current row there is no file to describe, so the map holds the track id alone.
        if (s.row < 0)
            return map;
        const std::string& file = CurrentFile();
        // A length of zero is left out rather than reported as a track that lasts no time.
        if (s.lengthUs > 0)
            map.insert("mpris:length", static_cast<qlonglong>(s.lengthUs));
        // Metadata can be asked for often, so the tags are read again only when the file name
        // differs from the last one described.
        if (tagsFile_ != file) {
            tags_ = ReadTrackTags(file);
            tagsFile_ = file;
        }
        const MusicInfo& record = shared_.model.CurrentItem(s.row);
        // The title falls back in steps: the file's tag, then the title in the playlist, then the
        // name made from the file.
        const std::string title = !tags_.title.empty()
                                      ? tags_.title
                                      : (!record.Title.empty() ? record.Title : BareName(file));
        map.insert("xesam:title", Q(title));
        // The artist is a list even for one name, as MPRIS defines xesam:artist as an array of
        // strings.
        if (!tags_.artist.empty())
            map.insert("xesam:artist", QStringList{Q(tags_.artist)});
        if (!tags_.album.empty())
            map.insert("xesam:album", Q(tags_.album));
        if (IsStreamAddress(file)) {
            // A station: what it plays now, under the station's name.
            if (!form_.StationTitle().empty()) {
                // insert replaces the value under an existing key, so these two override the title
                // and album set above.
                map.insert("xesam:title", Q(form_.StationTitle()));
                map.insert("xesam:album", Q(record.Title));
            }
            map.insert("xesam:url", QUrl(Q(file)).toString(QUrl::FullyEncoded));
            return map;
        }
        map.insert("xesam:url", QUrl::fromLocalFile(Q(file)).toString(QUrl::FullyEncoded));
        return map;
    }

    // Going past the end means the next track, and going before the start means zero. In a 200 s
    // track at 190 s, an offset of +15 s exceeds the 10 s left and skips on; at 10 s, an offset of
    // -15 s goes to 0.
    void Seek(std::int64_t offsetUs) {
        const MprisSnapshot s = Take();
        if (!s.canSeek)
            return;
        // Compared before adding, so that no offset a caller sends can overflow.
        const std::int64_t position = PositionUs();
        if (offsetUs > s.lengthUs - position) {
            form_.NextCommand();
            return;
        }
        SeekToUs(offsetUs < -position ? 0 : position + offsetUs);
    }

    // The track id must match the current row, so a request made for a track that has since
    // changed is dropped instead of moving the new one. Positions outside 0 to the length are
    // dropped too, without an error.
    void SetPosition(const QString& trackId, std::int64_t positionUs) {
        const MprisSnapshot s = Take();
        if (!s.canSeek || trackId != Q(TrackObjectPath(s.playlist, s.row)) || positionUs < 0 ||
            positionUs > s.lengthUs)
            return;
        SeekToUs(positionUs);
    }

    // Converts time to a byte position through whole frames, so the result never falls inside a
    // frame. At 44100 Hz with 2 channels, 1.5 s is 66150 frames of 4 bytes, or 264600. A channel
    // count of zero is taken as one.
    void SeekToUs(std::int64_t positionUs) {
        const QuibHandle channel = shared_.player.Channel;
        QuibChannelInfo info{};
        if (!BASS_ChannelGetInfo(channel, &info) || info.freq == 0)
            return;
        const std::uint64_t frame = std::max<std::uint32_t>(info.chans, 1) * 2u;
        const auto frames = static_cast<std::uint64_t>(
            std::llround(static_cast<double>(positionUs) / 1e6 * info.freq));
        form_.SeekTo(frames * frame);
        // Moves the baseline to the new place, so the poll that follows the command does not see
        // this jump and send a second Seeked.
        lastPositionUs_ = PositionUs();
        sincePoll_.restart();
        SendSeeked(lastPositionUs_);
    }

    void SendSeeked(std::int64_t positionUs) {
        QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kPlayerInterface, "Seeked");
        signal << static_cast<qlonglong>(positionUs);
        connection_.send(signal);
    }

    // CurrentTrack can be negative or lie past the end of the list, so both bounds are checked
    // before a row is read.
    bool HasCurrentItem() const {
        const PlayListModel& model = shared_.model;
        return model.CurrentTrack >= 0 && model.CurrentTrack < model.Count();
    }

    const std::string& CurrentFile() const {
        // Gives the returned reference something lasting to point to when no row is current.
        // Otherwise it points into the model, which is why the poll keeps a copy of the name.
        static const std::string none;
        return HasCurrentItem() ? shared_.model.CurrentItem(shared_.model.CurrentTrack).FileName
                                : none;
    }

    std::int64_t PositionUs() const {
        const QuibHandle channel = shared_.player.Channel;
        if (channel == 0)
            return 0;
        const QuibBytes bytes = BASS_ChannelGetPosition(channel, QUIB_POS_BYTE);
        return SecondsToUs(BASS_ChannelBytes2Seconds(channel, static_cast<std::int64_t>(bytes)));
    }

    // Collects the state in one place for the poll, the property reads and the checks before a
    // seek. Without a channel, the status and length keep the snapshot's defaults.
    MprisSnapshot Take() const {
        const PlayListModel& model = shared_.model;
        const QuibHandle channel = shared_.player.Channel;
        MprisSnapshot s;
        if (channel != 0) {
            const QuibBytes position = BASS_ChannelGetPosition(channel, QUIB_POS_BYTE);
            const QuibBytes length = BASS_ChannelGetLength(channel, QUIB_POS_BYTE);
            if (BASS_ChannelIsActive(channel) == QUIB_ACTIVE_PLAYING)
                s.status = MprisStatus::Playing;
            else if (position > 0 && position < length)
                s.status = MprisStatus::Paused;
            s.lengthUs =
                SecondsToUs(BASS_ChannelBytes2Seconds(channel, static_cast<std::int64_t>(length)));
        }
        s.repeat = model.RepeatOn;
        s.shuffle = model.ShuffleOn;
        s.volume = std::clamp(static_cast<double>(BASS_GetVolume()), 0.0, 1.0);
        // Playlist and row are filled in only for a valid track; Metadata and the track id rely on
        // that when nothing is current.
        if (HasCurrentItem()) {
            s.playlist = model.CurrentPlayList();
            s.row = model.CurrentTrack;
        }
        // Depends only on the list holding rows, not on where the current one stands, so both stay
        // true at the first and the last row.
        s.canGoNext = s.canGoPrevious = model.Count() > 0;
        // The play button resumes a stream and does nothing without one.
        s.canPlay = s.canPause = channel != 0;
        s.canSeek = channel != 0 && s.lengthUs > 0;
        return s;
    }

    // Held by reference: the window and the shared state must outlive this object, whose timer
    // keeps reading them.
    MainWindow& form_;
    SharedState& shared_;
    std::function<void()> raise_;
    // Must stay declared before connection_: members are initialised in this order, and the
    // connection is opened under this name.
    QString connectionName_;
    QDBusConnection connection_;
    QTimer poll_;
    QElapsedTimer sincePoll_;
    MprisSnapshot last_;
    std::string lastFile_;
    std::string lastStationTitle_;
    std::int64_t lastPositionUs_ = 0;
    // The tags of the file last described, read once per track.
    mutable std::string tagsFile_;
    // Mutable because Metadata is const and fills this cache. It belongs to tagsFile_, and the two
    // must change together.
    mutable TrackTags tags_;
    // Counts up for each instance, so every connection gets its own name; Qt would hand back the
    // existing connection for a name still in use.
    static inline int connections_ = 0;
};

// An MprisError from Impl passes through to the caller, and no service object exists then.
MprisService::MprisService(MainWindow& form, SharedState& shared, std::function<void()> raise,
                           const std::string& busAddress)
    : impl_(std::make_unique<Impl>(form, shared, std::move(raise), busAddress)) {}

MprisService::~MprisService() = default;

// Lets the owner have changes announced at once, without waiting for the timer.
void MprisService::Poll() {
    impl_->Poll();
}

} // namespace quib
