// The media player as scripts use it in a window actor: its first state, the refused volume,
// the url text kept as given and resolved for the player, clones, and the player's signals
// raised as events against a real medium: a WAV file written by Python's wave module and
// played by GStreamer.

#include "ui_script_support.h"

#include <jex_ui_extra/objects/media_player_object.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace jex::test {
namespace {

#define PLAYER "JEX::Experimental::UI::MediaPlayer"

class MediaPlayerScript : public UiScript {
protected:
    MediaPlayerScript() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    objects::ui::MediaPlayerObject& media() { return dynamic_cast<objects::ui::MediaPlayerObject&>(*object("m")); }
    QMediaPlayer& player() { return *media().player(); }

    // A two-second mono tone at 8 kHz; empty when Python cannot write it.
    static QString writeTone(const QTemporaryDir& folder) {
        const QString path = folder.filePath(QStringLiteral("tone.wav"));
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, wave\n"
                                     "w = wave.open(sys.argv[1], 'wb'); w.setnchannels(1); w.setsampwidth(2)\n"
                                     "w.setframerate(8000); w.writeframes(b'\\x10\\x00\\xf0\\xff' * 8000); w.close()\n"),
                      path});
        return python.waitForFinished(30000) && python.exitCode() == 0 ? path : QString();
    }

    // Runs the event loop until the player's signal has come, at most ten seconds.
    template <typename Signal>
    static bool waitFor(QMediaPlayer& player, Signal signal, int count = 1) {
        QSignalSpy spy(&player, signal);
        while (spy.count() < count)
            if (!spy.wait(10000))
                return false;
        return true;
    }

    std::size_t reported(const std::string& line) const { return std::size_t(std::count(lines.begin(), lines.end(), line)); }
};

TEST_F(MediaPlayerScript, StartsStoppedAndRefusesAVolumeAboveAHundred) {
    EXPECT_EQ(run(PLAYER " m; out.report(m.url == \"\", m.state, m.mute, m.volume, m.duration, m.position);\n"
                         "out.report(m.STATE_STOPPED, m.STATE_PLAYING, m.STATE_PAUSED);\n"
                         "m.volume = 40; m.mute = true; out.report(m.volume, m.mute);\n"
                         "m.volume = 101;\n"),
              (std::vector<std::string>{"true 0 false 100 0 0", "0 1 2", "40 true",
                                        "! SYS-22:5 PropertyAccess_OutOfRange(" PLAYER ", volume)"}));
    EXPECT_EQ(player().volume(), 40);
}

// The property reads the script's text; the player gets it resolved against the script's source.
TEST_F(MediaPlayerScript, AURLIsKeptAsWrittenAndResolvedForThePlayer) {
    EXPECT_EQ(run(PLAYER " m; m.url = \"media/a b.wav\"; out.report(m.url);\n"), std::vector<std::string>{"\"media/a b.wav\""});
    const QUrl given = player().media().request().url();
    // The test's scripts come from file:///test/.
    EXPECT_EQ(given, QUrl(QStringLiteral("file:///test/media/a b.wav")));
    const Reference::Local<IJEXObject> copy = media().clone();
    auto& clone = dynamic_cast<objects::ui::MediaPlayerObject&>(*copy);
    EXPECT_EQ(clone.property(sym(u"url"), -1).get().toString(), string_t(u"media/a b.wav"));
    EXPECT_TRUE(clone.player()->media().isNull()) << "a clone plays only once its url is set";
}

// A script from the network plays no local file, there or not, however it spells its address;
// the player is given nothing and the url keeps the text it had.
TEST_F(MediaPlayerScript, AScriptFromTheNetworkPlaysNoLocalFile) {
    const QUrl network(QStringLiteral("http://127.0.0.1:9/app/main.jex"));
    for (const char* address : {"file:///etc/hostname", "FILE:///none.wav", "file://localhost/etc/hostname"}) {
        SCOPED_TRACE(address);
        lines.clear();
        loginScript(context(),
                    PLAYER " m;\ntry { m.url = \"" + std::string(address) +
                        "\"; out.report(\"taken\"); } catch (e) { out.report(e.code, e.subcode, m.url == \"\"); }\n",
                    lines, network);
        EXPECT_EQ(lines, std::vector<std::string>{"80 1 true"});
        EXPECT_TRUE(player().media().isNull()) << player().media().request().url().toString().toStdString();
    }
}

// An empty address, blanks or nothing, clears the media instead of resolving to the script.
TEST_F(MediaPlayerScript, AnEmptyURLClearsTheMedia) {
    for (const char* empty : {"\"\"", "\"  \""}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(run(PLAYER " m; m.url = \"a.wav\"; m.url = " + std::string(empty) + "; out.report(m.url == " + empty +
                      ", m.state);\n"),
                  std::vector<std::string>{"true 0"});
        EXPECT_TRUE(player().media().isNull()) << player().media().request().url().toString().toStdString();
    }
}

TEST_F(MediaPlayerScript, ThePlayersSignalsAreRaisedAsEvents) {
    QTemporaryDir folder;
    const QString tone = writeTone(folder);
    ASSERT_FALSE(tone.isEmpty()) << "python3 wrote no WAV file";
    run(PLAYER " m {\n"
        "    function OnStateChanged(e) { root.out.report(\"state\", state); }\n"
        "    function OnPositionChanged(e) { root.out.report(\"position\"); }\n"
        "    function OnDurationChanged(e) { root.out.report(\"duration\", duration); }\n"
        "    function OnError(e) { root.out.report(\"error\", e.code); }\n"
        "}\n"
        "m.mute = true;\n");
    lines.clear();
    run("m.url = \"" + QUrl::fromLocalFile(tone).toString().toStdString() + "\";\n");
    ASSERT_TRUE(waitFor(player(), &QMediaPlayer::durationChanged)) << "GStreamer loaded no medium";
    EXPECT_EQ(reported("\"duration\" 2000"), 1u);

    run("m.play();\n");
    EXPECT_EQ(reported("\"state\" 1"), 1u);
    run("m.pause();\n");
    EXPECT_EQ(reported("\"state\" 2"), 1u);
    lines.clear();
    run("m.position = 1500.9;\n");
    if (reported("\"position\"") == 0) {
        ASSERT_TRUE(waitFor(player(), &QMediaPlayer::positionChanged));
    }
    EXPECT_EQ(player().position(), 1500);
    EXPECT_GE(reported("\"position\""), 1u);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("\"duration\"", 0) == 0; }), 0)
        << "a seek leaves the duration alone";
    run("m.stop(); out.report(m.state);\n");
    EXPECT_EQ(lines.back(), "0");
    EXPECT_EQ(reported("\"state\" 0"), 1u);
}

TEST_F(MediaPlayerScript, AMissingMediumRaisesError) {
    QTemporaryDir folder;
    run(PLAYER " m { function OnError(e) { root.out.report(\"error\", e.code, e.message != \"\"); } }\n");
    lines.clear();
    run("m.url = \"" + QUrl::fromLocalFile(folder.filePath(QStringLiteral("none.wav"))).toString().toStdString() +
        "\"; m.play();\n");
    if (lines.empty()) {
        ASSERT_TRUE(waitFor(player(), QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error)));
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "\"error\" 1 true");
}

} // namespace
} // namespace jex::test
