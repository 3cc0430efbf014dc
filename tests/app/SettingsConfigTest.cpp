/*
 * Checks that equaliser, ReplayGain and player settings come back unchanged from INI text, and
 * what becomes of values that cannot be used. All but the last test work in memory on a ConfigIni
 * or a settings struct. The last one uses a real file, where the window save and the settings
 * update take turns and neither may drop the other's keys. SomeEffects supplies the sample that
 * the effects round trips compare against as a whole.
 */
#include "app/Config.h"
#include "app/EffectsSettings.h"
#include "app/PlayerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quib {
namespace {

namespace fs = std::filesystem;

// The fractions -3.5, 0.5 and -0.25 have exact float forms, so the copy read back can be compared
// with ==. The bands touch both limits, 12 and -12, and differ from those stored in preset "Mine",
// so a reader that rebuilt them from the named preset would fail.
EffectsSettings SomeEffects() {
    EffectsSettings s;
    s.eqEnabled = true;
    s.preampDb = -3.5f;
    s.bandsDb = {12, -12, 0.5f, 0, 0, 1, 2, 3, 4, -0.25f};
    s.preset = "Mine";
    s.userPresets.push_back({"Mine", "Mine", -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    s.userPresets.push_back({"Ночь", "Ночь", 0, {-6, -5, -4, -3, -2, -1, 0, 1, 2, 3}});
    s.replayGain = {ReplayGainMode::Album, 2.5f, -4.0f, false};
    return s;
}

TEST(EffectsSettings, WrittenSettingsReadBackAndOtherLinesStay) {
    ConfigIni ini = ConfigIni::Parse("; mine\n[Effects]\nColour=blue\n[Main]\nLeft=5\n");
    WriteEffectsSettings(ini, SomeEffects());
    EXPECT_EQ(ReadEffectsSettings(ini), SomeEffects());
    const std::string text = ini.Text();
    // New keys go after the last line already in the section, so the unknown Colour key and the
    // comment above stay in place.
    EXPECT_NE(text.find("; mine\n[Effects]\nColour=blue\nEnabled=1\n"), std::string::npos);
    EXPECT_NE(text.find("[Main]\nLeft=5\n"), std::string::npos);
    EXPECT_EQ(ReadEffectsSettings(ConfigIni{}), EffectsSettings{}) << "defaults";
}

TEST(EffectsSettings, DamagedValuesKeepTheDefaultsAndBadPresetsAreLeftOut) {
    // Numbers out of range are clamped, Preamp=40 to 12 and Eq31=-99 to -12, while unreadable ones
    // such as "loud" and "nan" leave the default 0. A switch does not take "yes" or 2 as a value
    // and keeps its default.
    const ConfigIni ini = ConfigIni::Parse(
        "[Effects]\nEnabled=yes\nPreamp=40\nEq31=-99\nEq62=loud\nEq125=nan\nEq1k=3.5\n"
        "ReplayGain=Sometimes\nReplayGainPreamp=1e30\nReplayGainClip=2\n"
        "UserPresets=7\n"
        "UserPreset1Name=Good\nUserPreset1=0;1;2;3;4;5;6;7;8;9;10\n"
        "UserPreset2Name=Short\nUserPreset2=0;1;2\n"
        "UserPreset3Name=Good\nUserPreset3=0;0;0;0;0;0;0;0;0;0;0\n"
        "UserPreset4Name=Rock\nUserPreset4=0;0;0;0;0;0;0;0;0;0;0\n"
        "UserPreset5Name=\nUserPreset5=0;0;0;0;0;0;0;0;0;0;0\n"
        "UserPreset6Name=Long\nUserPreset6=0;0;0;0;0;0;0;0;0;0;0;0\n"
        "UserPreset7Name=Loud\nUserPreset7=99;0;0;0;0;0;0;0;0;0;-99\n");
    const EffectsSettings s = ReadEffectsSettings(ini);
    EXPECT_FALSE(s.eqEnabled);
    EXPECT_EQ(s.preampDb, 12.0f);
    EXPECT_EQ(s.bandsDb, (std::array<float, 10>{-12, 0, 0, 0, 0, 3.5f, 0, 0, 0, 0}));
    EXPECT_EQ(s.replayGain, (ReplayGainSettings{ReplayGainMode::Off, 12.0f, 0.0f, true}));
    // Two of seven presets survive: 2 has three numbers and 6 has twelve where eleven are needed,
    // 3 repeats a name, 4 takes a built-in one and 5 has none. The first number is the preamp and
    // the other ten are the bands, so the final 10 of preset 1 lands in bandsDb[9].
    ASSERT_EQ(s.userPresets.size(), 2u);
    EXPECT_EQ(s.userPresets[0].key, "Good");
    EXPECT_EQ(s.userPresets[0].bandsDb[9], 10.0f);
    EXPECT_EQ(s.userPresets[1].key, "Loud");
    EXPECT_EQ(s.userPresets[1].preampDb, 12.0f);
    EXPECT_EQ(s.userPresets[1].bandsDb[9], -12.0f);
}

TEST(EffectsSettings, PresetsApplySaveAndReplaceByName) {
    EffectsSettings s;
    ASSERT_EQ(BuiltInEqPresets().size(), 9u);
    for (const EqPreset& p : BuiltInEqPresets()) {
        ASSERT_TRUE(ApplyEqPreset(s, p.key)) << p.key;
        EXPECT_EQ(s.bandsDb, p.bandsDb);
        for (float db : p.bandsDb)
            EXPECT_LE(std::abs(db), kEqMaxDb);
    }
    EXPECT_TRUE(ApplyEqPreset(s, "Rock"));
    s.bandsDb[0] = 9;
    ASSERT_TRUE(SaveUserPreset(s, "Мой рок"));
    EXPECT_EQ(s.preset, "Мой рок");
    // Saving again with another value shows that the stored preset is overwritten: after a detour
    // over "Flat" the first band must come back as 1, not 9.
    s.bandsDb[0] = 1;
    ASSERT_TRUE(SaveUserPreset(s, "Мой рок"));
    ASSERT_EQ(s.userPresets.size(), 1u) << "same name replaces";
    ASSERT_TRUE(ApplyEqPreset(s, "Flat"));
    ASSERT_TRUE(ApplyEqPreset(s, "Мой рок"));
    EXPECT_EQ(s.bandsDb[0], 1.0f);
    for (const char* refused : {"", "Rock", "a|b", "line\nbreak"})
        EXPECT_FALSE(SaveUserPreset(s, refused)) << refused;
    EXPECT_FALSE(ApplyEqPreset(s, "Nothing"));
    EXPECT_TRUE(DeleteUserPreset(s, "Мой рок"));
    EXPECT_FALSE(DeleteUserPreset(s, "Rock")) << "built-in presets stay";
    EXPECT_TRUE(s.userPresets.empty());
}

TEST(PlayerSettings, ReadBackRangesAndSkinNames) {
    ConfigIni ini;
    const PlayerSettings chosen{
        0,    true,  "Built-in Audio Analog Stereo", true, true, 25, "Light",
        "en", false, "/tmp/disc image.cue"};
    WritePlayerSettings(ini, chosen);
    EXPECT_EQ(ReadPlayerSettings(ini), chosen);
    EXPECT_EQ(ReadPlayerSettings(ConfigIni{}), PlayerSettings{});
    // The cross-fade is clamped to 10000 and the snap distance to 0. "true" does not count as a
    // set switch, and an unknown language or a skin name with a path in it falls back to the
    // default.
    const PlayerSettings ranged = ReadPlayerSettings(ConfigIni::Parse(
        "[Settings]\nCrossFade=99999\nSnapDistance=-3\nAlwaysOnTop=true\n[Main]\nSkin=../x\n"
        "Language=fr\n"));
    EXPECT_EQ(ranged.language, "ru");
    EXPECT_EQ(ranged.crossFadeMs, 10000);
    EXPECT_EQ(ranged.snapDistance, 0);
    EXPECT_FALSE(ranged.alwaysOnTop);
    EXPECT_EQ(ranged.skin, "MainSkin");
    for (const char* bad : {"", ".", "..", "a/b", "tab\there"})
        EXPECT_FALSE(IsSkinName(bad)) << bad;
    EXPECT_TRUE(IsSkinName("Светлый скин"));
}

TEST(ConfigFile, UpdatesKeepTheWindowKeysAndTheWindowSaveKeepsTheSettings) {
    // The process id in the name keeps parallel test runs out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("quib-settings-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "config.ini").string();
    SaveConfig(path, {{7, 8}, gfx::Rect::FromSize(1, 2, 300, 200), 2});
    UpdateConfigFile(path, [](ConfigIni& ini) { WriteEffectsSettings(ini, SomeEffects()); });
    // This second window save must change ModeVis from 2 to 3 and leave the [Effects] keys written
    // in between alone.
    SaveConfig(path, {{9, 9}, gfx::Rect::FromSize(1, 2, 300, 200), 3});
    const ConfigIni ini = ReadConfigFile(path);
    EXPECT_EQ(ReadEffectsSettings(ini), SomeEffects());
    EXPECT_EQ(ini.Value("Main", "ModeVis"), "3");
    EXPECT_EQ(ReadConfigFile((folder / "missing.ini").string()).Text(), "");
    fs::remove_all(folder);
}

} // namespace
} // namespace quib
