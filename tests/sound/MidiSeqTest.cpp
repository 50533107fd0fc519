/*
 * Drives a MidiSeq against an output that records the calls it gets and returns scripted codes,
 * then compares what arrived with packed MIDI words. The table tests open the sequencer, load the
 * player from a row, run the row's action and check both the message list and the result code. The
 * lifecycle tests script the outcome of an operation before triggering it, so the order of
 * scripting, opening and clearing the record matters. The last two tests do without the fixture
 * and cover construction and the packing of a word.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "sound/ShortMessage.h"

namespace velmora {
namespace {

using testing::Msg;
using testing::RecordingFixture;

// ---- What each routine sends; a row's name says what would be wrong if it failed -------

struct MessageRow {
  // Also becomes the GoogleTest name of the case, so it must be unique in the table and made of
  // letters, digits or underscores.
  std::string name;
  // Counted from 1, while the status byte counts from 0: channel 3 turns a note on into 0x92,
  // channel 16 a program change into 0xCF.
  std::uint8_t channel;
  bool cutNotes;
  std::uint8_t velocity;
  std::function<void(MidiSeq&, TMidiPlayer&)> action;
  // In sending order; an empty list means that nothing may reach the output.
  std::vector<std::uint32_t> expected;
  MidiCode expectedResult;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type for failures to show the name.
void PrintTo(const MessageRow& row, std::ostream* os) {
  *os << row.name;
}

class MidiSeqMessages : public RecordingFixture,
                        public ::testing::WithParamInterface<MessageRow> {};

TEST_P(MidiSeqMessages, SendsExactlyTheseMessages) {
  const MessageRow& row = GetParam();
  // Has to come before the player is filled in: opening sets channel 1, CutNotes and velocity 100,
  // which would overwrite the row's values.
  OpenAndForget();
  player.Channel = row.channel;
  player.CutNotes = row.cutNotes;
  player.Velocity = row.velocity;
  row.action(midi, player);
  EXPECT_EQ(record->Messages(), row.expected);
  // An empty message list alone could not tell a refusal from an action that did nothing, so the
  // code left behind is checked too.
  EXPECT_EQ(midi.MidiResult(), row.expectedResult);
}

// The key is captured by value because the returned action runs long after this call has ended.
const auto noteOn = [](std::uint16_t key) {
  return [key](MidiSeq& m, TMidiPlayer& p) { m.MidiNoteOn(p, key); };
};
const auto programChange = [](std::uint8_t program) {
  return [program](MidiSeq& m, TMidiPlayer& p) { m.MidiProgramChange(p, program); };
};
// This channel is the routine's argument and independent of the player's: 5 with a player on
// channel 1 must give 0xB4, not 0xB0.
const auto allNotesOff = [](std::uint8_t channel) {
  return [channel](MidiSeq& m, TMidiPlayer& p) { m.MidiAllNotesOff(p, channel); };
};
constexpr MidiCode kOk = 0;
const MidiCode kInvalid = Code(MidiError::InvalidMessage);

std::vector<std::uint32_t> SixteenProgramZero() {
  std::vector<std::uint32_t> messages;
  // Runs the status from 0xC0 to 0xCF; one step more would give 0xD0, which is no longer a program
  // change.
  for (std::uint32_t c = 0; c < 16; ++c) {
    messages.push_back(Msg(0xC0 + c, 0, 0));
  }
  return messages;
}

// The refused channels show why a range check is needed: 0xB0 + channel - 1 gives 0xAF for channel
// 0, a key pressure status, and 0xC0 for channel 17, a program change. The refused note-on rows
// turn CutNotes off, so no all-notes-off is involved in their empty lists.
INSTANTIATE_TEST_SUITE_P(
    Table, MidiSeqMessages,
    ::testing::Values(
        MessageRow{"NoteOnWithCutNotesNotPrecededByAllNotesOff",
                   1,
                   true,
                   100,
                   noteOn(60),
                   {Msg(0xB0, 123, 0), Msg(0x90, 60, 100)},
                   kOk},
        MessageRow{"NoteOnWithoutCutNotesSendsAllNotesOffToo",
                   1,
                   false,
                   100,
                   noteOn(60),
                   {Msg(0x90, 60, 100)},
                   kOk},
        MessageRow{"NoteOnIgnoresPlayersChannelOrVelocity",
                   3,
                   true,
                   80,
                   noteOn(38),
                   {Msg(0xB2, 123, 0), Msg(0x92, 38, 80)},
                   kOk},
        MessageRow{"ProgramChangePackedInWrongByteOrder",
                   1,
                   true,
                   100,
                   programChange(24),
                   {Msg(0xC0, 24, 0)},
                   kOk},
        MessageRow{"ProgramChangeIgnoresPlayersChannel",
                   16,
                   true,
                   100,
                   programChange(25),
                   {Msg(0xCF, 25, 0)},
                   kOk},
        MessageRow{"AllNotesOffUsesPlayersChannelInsteadOfArgument",
                   1,
                   true,
                   100,
                   allNotesOff(5),
                   {Msg(0xB4, 123, 0)},
                   kOk},
        MessageRow{"AllNotesOffOnChannel16Refused",
                   1,
                   true,
                   100,
                   allNotesOff(16),
                   {Msg(0xBF, 123, 0)},
                   kOk},
        MessageRow{"ResetProgramsMissesAChannelOrOrder", 1, true, 100,
                   [](MidiSeq& m, TMidiPlayer&) { m.MidiResetPrograms(); }, SixteenProgramZero(),
                   kOk},
        // Out of range: sent as they stand, these would become other messages.
        MessageRow{"KeyAbove127SentAsStatusByte", 1, false, 100, noteOn(128), {}, kInvalid},
        MessageRow{
            "AllNotesOffOnChannel0SentAsKeyPressure", 1, true, 100, allNotesOff(0), {}, kInvalid},
        MessageRow{"AllNotesOffOnChannel17SentAsProgramChange",
                   1,
                   true,
                   100,
                   allNotesOff(17),
                   {},
                   kInvalid},
        MessageRow{"ProgramAbove127Sent", 1, true, 100, programChange(128), {}, kInvalid},
        MessageRow{"VelocityAbove127Sent", 1, false, 200, noteOn(60), {}, kInvalid}),
    [](const auto& row) { return row.param.name; });

// ---- Opening and closing ---------------------------------------------------------------

using MidiSeqLifecycle = RecordingFixture;

TEST_F(MidiSeqLifecycle, SuccessfulOpenSendsSixteenProgramZeroAndKeepsTheOpenResult) {
  // The program changes fail, yet the result is the open's.
  record->ScriptResult(MidiOp::Send, 9);
  // Set to the opposite of the initial value, so that finding it true afterwards proves that the
  // open wrote it.
  player.CutNotes = false;
  EXPECT_TRUE(midi.MidiOpen(player));
  EXPECT_TRUE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), 0);
  const auto calls = record->Calls();
  // One open and sixteen sends. This is an ASSERT because the loop below reads up to calls[16].
  ASSERT_EQ(calls.size(), 17U);
  EXPECT_EQ(calls.front().op, MidiOp::Open);
  for (std::uint32_t c = 0; c < 16; ++c) {
    EXPECT_EQ(calls[c + 1].op, MidiOp::Send);
    EXPECT_EQ(calls[c + 1].message, Msg(0xC0 + c, 0, 0)) << "channel " << c + 1;
  }
  EXPECT_EQ(player.Channel, 1);
  EXPECT_TRUE(player.CutNotes);
  EXPECT_EQ(player.Velocity, 100);
}

// The values 7 and false differ from what a real open writes, so they would be lost if the second
// call set up the player again. It still returns true, as the output is open.
TEST_F(MidiSeqLifecycle, OpenOnAnOpenOutputDoesNothingAndLeavesThePlayerAlone) {
  OpenAndForget();
  player.CutNotes = false;
  player.Velocity = 7;
  EXPECT_TRUE(midi.MidiOpen(player));
  EXPECT_TRUE(record->Calls().empty());
  EXPECT_FALSE(player.CutNotes);
  EXPECT_EQ(player.Velocity, 7);
}

// The player is written whether or not the output opens, but no program change follows a failure.
// All three fields start away from their initial values to make the write visible.
TEST_F(MidiSeqLifecycle, FailedOpenStillGivesThePlayerItsInitialValues) {
  record->ScriptResult(MidiOp::Open, 68);
  player.Channel = 5;
  player.CutNotes = false;
  player.Velocity = 1;
  EXPECT_FALSE(midi.MidiOpen(player));
  EXPECT_FALSE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), 68);
  EXPECT_EQ(record->Messages().size(), 0U);
  EXPECT_EQ(player.Channel, 1);
  EXPECT_TRUE(player.CutNotes);
  EXPECT_EQ(player.Velocity, 100);
}

TEST_F(MidiSeqLifecycle, FailedOpenIsTriedAgainByTheNextOpen) {
  record->ScriptResult(MidiOp::Open, 4);
  EXPECT_FALSE(midi.MidiOpen(player));
  // Replaces the scripted 4, so the second attempt succeeds only if MidiSeq really asks the output
  // again, and the old error must give way to 0.
  record->ScriptResult(MidiOp::Open, 0);
  EXPECT_TRUE(midi.MidiOpen(player));
  EXPECT_TRUE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), 0);
}

TEST_F(MidiSeqLifecycle, ResultKeepsOnlyTheLow16Bits) {
  // 0x12345 loses its top digit and becomes 0x2345. Both values are nonzero, so the open counts as
  // failed whichever of them is tested.
  record->ScriptResult(MidiOp::Open, 0x12345);
  EXPECT_FALSE(midi.MidiOpen(player));
  EXPECT_EQ(midi.MidiResult(), 0x2345);
}

TEST_F(MidiSeqLifecycle, CloseClosesTheOutput) {
  OpenAndForget();
  EXPECT_TRUE(midi.MidiClose());
  EXPECT_FALSE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), 0);
}

// MidiOpened must go on telling the truth about the output, so it changes only when the close
// succeeds.
TEST_F(MidiSeqLifecycle, FailedCloseLeavesTheOutputOpen) {
  OpenAndForget();
  record->ScriptResult(MidiOp::Close, 5);
  EXPECT_FALSE(midi.MidiClose());
  EXPECT_TRUE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), 5);
}

// The refusal comes with MidiSeq's own NotOpen code; no result is scripted here.
TEST_F(MidiSeqLifecycle, CloseOfAnOutputNeverOpenedIsRefused) {
  EXPECT_FALSE(midi.MidiClose());
  EXPECT_FALSE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), Code(MidiError::NotOpen));
}

TEST_F(MidiSeqLifecycle, ResetReachesTheOutputAndKeepsItsResult) {
  OpenAndForget();
  record->ScriptResult(MidiOp::Reset, 11);
  midi.MidiReset();
  const auto calls = record->Calls();
  // The open and its program changes were cleared above, so the reset must be the one call left;
  // the ASSERT also guards calls[0].
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].op, MidiOp::Reset);
  EXPECT_EQ(midi.MidiResult(), 11);
}

TEST_F(MidiSeqLifecycle, FailedSendLeavesItsCodeAndNothingElse) {
  OpenAndForget();
  record->ScriptResult(MidiOp::Send, 3);
  // Program 24 is in range, so the 3 can only come from the output and not from a refusal.
  midi.MidiProgramChange(player, 24);
  EXPECT_EQ(midi.MidiResult(), 3);
  EXPECT_TRUE(midi.MidiOpened());
}

TEST_F(MidiSeqLifecycle, DestroyingAnOpenSequencerClosesItsOutput) {
  // A record of its own, shared with the output, outlives the sequencer and can still be read
  // after the inner block has destroyed it. The fixture's sequencer lives until the test is over
  // and could not show this.
  auto record2 = std::make_shared<MidiRecord>();
  {
    MidiSeq midi2(std::make_unique<RecordingOutput>(record2));
    TMidiPlayer player2;
    ASSERT_TRUE(midi2.MidiOpen(player2));
  }
  EXPECT_EQ(record2->Calls().back().op, MidiOp::Close);
  EXPECT_EQ(record2->Calls().back().result, 0U);
}

TEST(MidiSeqConstruction, RefusesToRunWithoutAnOutput) {
  EXPECT_THROW(MidiSeq(nullptr), std::invalid_argument);
}

// 60 is 0x3C and 100 is 0x64, so the word reads 0x00643C90 from data 2 down to the status. Written
// as a literal, it checks the packing without relying on Msg.
TEST(ShortMessagePacking, StatusLowestThenData1ThenData2TopByteZero) {
  EXPECT_EQ(PackShortMessage(0x90, 60, 100), 0x00643C90U);
  EXPECT_EQ(StatusOf(0x00643C90U), 0x90);
  EXPECT_EQ(Data1Of(0x00643C90U), 60);
  EXPECT_EQ(Data2Of(0x00643C90U), 100);
}

}  // namespace
}  // namespace velmora
