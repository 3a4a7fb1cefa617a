/*
 * Drives the music players of the game core and the dialog handler against the recording mixer and
 * compares the mixer's music lines with what each step should cause. Play only sets the status;
 * the load, volume and play lines appear on the frame after the start timer runs, which is why the
 * tests step Frame(0) and then Frame(1). EndMusic imitates a song's end: the next frame delivers
 * the movie player's Stop event to the current screen's player, which picks what follows from its
 * looping type. SwitchHandler with a fade pauses the old screen's player and resumes the new one's
 * at once.
 */
#include "audio/MusicPlayerInterface.h"

#include <gtest/gtest.h>

#include "audio/AudioShellFixture.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"

namespace {

// The game core's player, with the game core the current screen, so that
// the movie player's Stop event reaches it.
class MusicPlayerTest : public AudioShellTest {
protected:
    // true switches at once, with no fade, so the game core is already current when each test
    // begins.
    void SetUp() override {
        AudioShellTest::SetUp();
        Window().SwitchHandler(Window().Game, true);
    }
    MusicPlayerInterface& player() { return GamePlayer(); }
};

}  // namespace

TEST_F(MusicPlayerTest, ARepeatedSongStartsOnTheLoopsTimerAndAgainFromZeroAtItsEnd) {
    auto song = Song("day.wav");
    player().Play(song, Repeat, true);
    EXPECT_EQ(player().Status, Playing);
    // A frame with no time in it does not run the start timer.
    Frame(0);
    EXPECT_TRUE(TakeMusicCalls().empty()) << "opened before the timer ran";
    Frame(1);
    EXPECT_EQ(TakeMusicCalls(), Starts("day.wav"));
    EXPECT_TRUE(Window().MoviePlayer1.IsPlaying());

    // The position at the end is 95, yet the restart is from 0, not from 95.
    mixer->SetMusicPositionNow(95);
    mixer->EndMusic();
    Frame(0);  // the loop hands the end on: Stop event, NextSong, a new start
    EXPECT_EQ(player().Status, Playing);
    EXPECT_TRUE(TakeMusicCalls().empty());
    Frame(1);
    EXPECT_EQ(TakeMusicCalls(), Starts("day.wav"));
}

TEST_F(MusicPlayerTest, PauseKeepsThePlaceAndResumeGoesOnFromIt) {
    player().Play(Song("day.wav"), Repeat, true);
    Frame(1);
    mixer->SetMusicPositionNow(37.5);
    TakeMusicCalls();

    player().Pause();
    EXPECT_EQ(player().Status, Paused);
    // The place is read from the mixer when the pause happens.
    EXPECT_EQ(player().IntCurrentSongPosition, 37.5);
    EXPECT_FALSE(player().iHaveStoppedMoviePlayer);
    // The pause's own Stop event started nothing.
    Frame(1);
    Frame(1);
    EXPECT_EQ(TakeMusicCalls(), Lines{"music halt"});

    player().Resume();  // at once, not through the timer
    EXPECT_EQ(player().Status, Playing);
    EXPECT_EQ(TakeMusicCalls(), Starts("day.wav", "37.5"));
}

TEST_F(MusicPlayerTest, AfterStopResumeDoesNothingAndPauseOnlyActsWhilePlaying) {
    player().Pause();
    EXPECT_EQ(player().Status, Stopped);
    player().Play(Song("day.wav"), Repeat, true);
    Frame(1);
    mixer->SetMusicPositionNow(12);
    player().Stop();
    EXPECT_EQ(player().Status, Stopped);
    // Stop sets the place back to 0, unlike Pause.
    EXPECT_EQ(player().IntCurrentSongPosition, 0);
    TakeMusicCalls();

    // After a Stop there is nothing to resume, and Pause acts only on a playing song, so neither
    // makes a mixer call.
    player().Resume();
    player().Pause();
    Frame(1);
    EXPECT_EQ(player().Status, Stopped);
    EXPECT_TRUE(TakeMusicCalls().empty());
}

TEST_F(MusicPlayerTest, AtTheEndOfASongTheLoopingTypeChoosesWhatFollows) {
    auto a = Song("a.wav");
    auto b = Song("b.wav");
    auto c = Song("c.wav");
    struct Case {
        const char* what;
        SongFilePtr song;
        int32_t looping;
        int32_t statusAfter;
        Lines next;
    };
    const Case cases[] = {
        {"once", a, Once, Stopped, {}},
        {"repeat", a, Repeat, Playing, Starts("a.wav")},
        {"playlist, the next", b, Playlist, Playing, Starts("c.wav")},
        {"playlist, after the last the first", c, Playlist, Playing, Starts("a.wav")},
        // The playlist holds file items, and an equal path is not the same one.
        {"playlist, a song not in it",
         std::make_shared<platform::FolderItem>(*c),
         Playlist,
         Stopped,
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case begins from a reset and then adds the same three songs in order a, b, c, so
        // after b comes c and after c the list wraps to a.
        player().Reset();
        for (const auto& s : {a, b, c}) {
            player().addSong(s);
        }
        player().Play(k.song, k.looping, true);
        Frame(1);
        TakeMusicCalls();
        mixer->EndMusic();
        // The status is checked before the timer runs; the next song's lines appear only on the
        // following frame.
        Frame(0);
        EXPECT_EQ(player().Status, k.statusAfter);
        Frame(1);
        EXPECT_EQ(TakeMusicCalls(), k.next);
    }
}

TEST_F(MusicPlayerTest, PlayWithoutASongTakesThePlaylistsFirstOrTheCurrentSong) {
    // With an empty playlist and no current song there is nothing to play, so the status stays
    // Stopped.
    player().Play(nullptr, Once, true);
    EXPECT_EQ(player().Status, Stopped);
    Frame(1);
    EXPECT_TRUE(TakeMusicCalls().empty());

    auto first = Song("first.wav");
    player().addSong(first);
    player().addSong(Song("second.wav"));
    player().Play(nullptr, Repeat, false);  // prepared for the next Resume
    EXPECT_EQ(player().IntCurrentSong, first);
    EXPECT_EQ(player().Status, Paused);
    Frame(1);
    EXPECT_TRUE(TakeMusicCalls().empty());

    auto other = Song("other.wav");
    player().Play(other, Once, true);
    Frame(1);
    mixer->SetMusicPositionNow(8);
    player().Pause();
    player().playlist.clear();
    // The playlist is empty, so the current song is used; it starts from 0, not from the paused
    // place 8.
    player().Play(nullptr, Repeat, true);  // the current song again, from 0
    EXPECT_EQ(player().IntCurrentSong, other);
    EXPECT_EQ(player().IntCurrentLoopingType, Repeat);
    TakeMusicCalls();
    Frame(1);
    EXPECT_EQ(TakeMusicCalls(), Starts("other.wav"));
}

TEST_F(MusicPlayerTest, OnlyTheLastPlayBeforeTheTimerStarts) {
    player().Play(Song("a.wav"), Once, true);
    // The second Play replaces the first before the timer runs, so only b is started.
    player().Play(Song("b.wav"), Once, true);
    Frame(1);
    Frame(1);
    EXPECT_EQ(TakeMusicCalls(), Starts("b.wav"));
}

TEST_F(MusicPlayerTest, ASongPausedOrStoppedBeforeItsStartDoesNotStartLater) {
    player().Play(Song("a.wav"), Once, true);
    // A pause before the timer cancels the pending start; Resume then starts the song at once.
    player().Pause();
    Frame(1);
    Frame(1);
    EXPECT_TRUE(TakeMusicCalls().empty());
    EXPECT_EQ(player().Status, Paused);
    player().Resume();
    EXPECT_EQ(TakeMusicCalls(), Starts("a.wav"));

    player().Stop();
    player().Play(Song("b.wav"), Once, true);
    player().Stop();
    Frame(1);
    // Two Stops and a Play in between give a single halt in all; b was never loaded.
    EXPECT_EQ(TakeMusicCalls(), Lines{"music halt"});
    EXPECT_EQ(player().Status, Stopped);
}

TEST_F(MusicPlayerTest, AMissingOrBrokenSongPlaysNothingAndBreaksNothing) {
    // A missing file leaves the status at Playing, but the mixer receives no call at all.
    player().Play(std::make_shared<platform::FolderItem>(files.File("missing.mp3")), Repeat, true);
    Frame(1);
    EXPECT_EQ(player().Status, Playing);
    player().Pause();
    player().Resume();
    EXPECT_EQ(player().Status, Playing);
    EXPECT_TRUE(TakeMusicCalls().empty());

    player().Play(std::make_shared<platform::FolderItem>(files.Bytes("broken.mp3", "")), Once,
                  true);
    Frame(1);
    // An empty file is handed to the mixer, which fails to load it, so nothing plays.
    EXPECT_EQ(TakeMusicCalls(), Lines{"music load broken.mp3"});
    EXPECT_FALSE(Window().MoviePlayer1.IsPlaying());

    // A player that was never given the movie player plays nothing either.
    MusicPlayerInterface loose;
    loose.Play(Song("a.wav"), Repeat, true);
    Frame(1);
    loose.Pause();
    loose.Resume();
    loose.Stop();
    EXPECT_TRUE(TakeMusicCalls().empty());
}

// A stop that another player asks of the movie player reaches the current
// screen's player as the end of its song.
TEST_F(MusicPlayerTest, TheStopEventGoesToTheCurrentScreensPlayer) {
    Window().SwitchHandler(Window().Dialogs, true);
    DialogPlayer().Play(Song("award.wav"), Once, true);
    Frame(1);
    // Reset on the game's player stops the shared movie player; that Stop event reaches the dialog
    // player, whose Once song then ends.
    GamePlayer().Reset();
    EXPECT_EQ(DialogPlayer().Status, Stopped);
    EXPECT_EQ(GamePlayer().Status, Stopped);
}

TEST_F(AudioShellTest, ACrossFadePausesTheOldScreensMusicAndResumesTheNewOnes) {
    Window().SwitchHandler(Window().Game, true);
    GamePlayer().Play(Song("day.wav"), Repeat, true);
    Frame(1);
    mixer->SetMusicPositionNow(42);
    DialogPlayer().Play(Song("award.wav"), Once, false);
    TakeMusicCalls();

    // false is the fading form: the game's song is halted and the prepared award song starts
    // straight away, without waiting for the timer.
    Window().SwitchHandler(Window().Dialogs, false);
    EXPECT_EQ(GamePlayer().Status, Paused);
    EXPECT_EQ(DialogPlayer().Status, Playing);
    Lines expected{"music halt"};
    for (const auto& line : Starts("award.wav")) {
        expected.push_back(line);
    }
    EXPECT_EQ(TakeMusicCalls(), expected);
    // 1100 outlasts the fade, so after this frame the dialogs are the current screen.
    Frame(1100);
    ASSERT_EQ(Window().Currenthandler, Window().Dialogs);

    // The immediate form makes no music call at all.
    Window().SwitchHandler(Window().Game, true);
    Frame(1);
    EXPECT_TRUE(TakeMusicCalls().empty());
    EXPECT_EQ(GamePlayer().Status, Paused);
    EXPECT_EQ(DialogPlayer().Status, Playing);

    // Back with a fade, each player has kept its own song and place.
    Window().SwitchHandler(Window().Dialogs, true);
    mixer->SetMusicPositionNow(3);
    Window().SwitchHandler(Window().Game, false);
    // The dialog player's place, 3, was read as the fade away paused it.
    EXPECT_EQ(DialogPlayer().IntCurrentSongPosition, 3);
    expected = {"music halt"};
    for (const auto& line : Starts("day.wav", "42")) {
        expected.push_back(line);
    }
    EXPECT_EQ(TakeMusicCalls(), expected);
}

TEST_F(AudioShellTest, ASongEndingDuringTheCrossFadeIsNotContinued) {
    GamePlayer().Play(Song("day.wav"), Repeat, false);
    // The fading switch resumes the prepared song, so its start lines come at once.
    Window().SwitchHandler(Window().Game, false);
    EXPECT_EQ(TakeMusicCalls(), Starts("day.wav"));
    mixer->EndMusic();
    Frame(10);
    Frame(1100);
    ASSERT_EQ(Window().Currenthandler, Window().Game);
    // The song ended during the fade and, although it repeats, it was not started again, while its
    // status still reads Playing.
    EXPECT_TRUE(TakeMusicCalls().empty());
    EXPECT_EQ(GamePlayer().Status, Playing);
}
