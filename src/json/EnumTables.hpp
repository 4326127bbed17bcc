/*
 * Holds the text of each enumeration value in compile-time arrays whose index is the value itself.
 * JReader's loadEnum and readFlagList take such a table with its length and turn a text into an
 * index or a bit, so both the order and the exact spelling belong to the data format. Inserting an
 * entry in the middle renumbers those behind it. The array sizes are given by hand: too many
 * entries fail to compile, but too few leave empty names at the end.
 */
#pragma once
// Enumeration names shared by reader and writer, indexed from 0.
#include <array>
#include <string_view>

namespace zorv {

using namespace std::string_view_literals;

inline constexpr std::array<std::string_view, 3> ChainTriggerNames = {
    "Always", "If Event Happens", "If Event does not happen"};

// Most conditions sit next to their opposite, such as 1 and 2 for having an item or not. The two
// facing triggers are apart, at 8 and 24, and differ only in the words after the comma. The comma
// in "Party at x,y" is part of the text too.
inline constexpr std::array<std::string_view, 36> EventTriggerNames = {
    "Always", "Party has item", "Party NOT have item", "Daytime", "Nighttime", "Random Chance",
    "Party is Searching", "Party is NOT Searching", "Facing dir, only when arrive",
    "Quest is complete", "Quest failed", "Quest in Progress", "Party detecting traps",
    "Party NOT detecting traps", "Party can see invisible", "Party cannot see invisible",
    "Specific Class in Party", "Specific Class NOT in Party", "Specific Race in Party",
    "Specific Race NOT in Party", "Quest present in Party", "Quest NOT present in Party",
    "Gender in Party", "Gender is NOT in Party", "Facing dir, even after arrive", "NPC in Party",
    "NPC is NOT in Party", "Execute VRIX function", "Party has spell memorized", "Party at x,y",
    "Specific Baseclass in Party", "Specific Baseclass NOT in Party", "Party has Special Item",
    "Party NOT have Special Item", "Party has Special Key", "Party NOT have Special Key"};

inline constexpr std::array<std::string_view, 3> DistanceNames = {"Up Close", "Nearby", "Far Away"};

// Entries 0 and 4 both begin with "Impossible", so the text in brackets is what tells them apart.
inline constexpr std::array<std::string_view, 6> AcceptTypeNames = {
    "Impossible", "On Yes", "On No", "On Yes or No", "Impossible (No Question)",
    "Automatic (No Question)"};

// Three entries have two spaces after a comma, as the target engine spells them.
inline constexpr std::array<std::string_view, 16> DirectionSetNames = {
    "Any/All Side(s)", "North", "South", "East", "West", "North, South", "North, East",
    "North, West", "South, East", "South, West", "East,  West", "North, South, East",
    "North, South, West", "North, West,  East", "West,  South, East", "In Front Of"};

inline constexpr std::array<std::string_view, 3> SurpriseNames = {"Neither", "Party", "Monster"};

inline constexpr std::array<std::string_view, 4> TurnModifierNames = {"None", "Hard", "Difficult",
                                                                      "Impossible"};

// "Backup One Step" is 2 here, while SuccessActionNames spells it "Backup one step" and has it at
// 3. Neither the texts nor the numbers can be swapped between the two tables.
inline constexpr std::array<std::string_view, 3> PostChainActionNames = {
    "Do Nothing", "Return To Question", "Backup One Step"};

inline constexpr std::array<std::string_view, 4> SuccessActionNames = {
    "No Action", "Chain Event", "Teleport", "Backup one step"};

inline constexpr std::array<std::string_view, 5> AffectsNames = {
    "None", "Entire Party", "Active Char", "One Char at Random", "Chance on each Char"};

// These are the outcomes of a save; the kinds of save are in SpellSaveNames.
inline constexpr std::array<std::string_view, 4> EventSaveNames = {
    "No Save", "Save Negates", "Save for Half", "Use Player THAC0"};

inline constexpr std::array<std::string_view, 5> SpellSaveNames = {
    "Paralysis/Poison/Death Magic", "Petrification/Polymorph", "Rod/Staff/Wand", "Spell",
    "Breath Weapon"};

inline constexpr std::array<std::string_view, 3> TakeFromNames = {
    "All Characters", "Random Character", "Active Character"};

inline constexpr std::array<std::string_view, 4> QuantityTypeNames = {"Specified", "Random",
                                                                      "Percent", "All"};

inline constexpr std::array<std::string_view, 2> TaleOrderNames = {"In Order", "Random"};

// "Normal" at index 10 is the centre, and factors at equal distance from it are inverse: 8 is "Div
// 2" and 12 is "Mult 2", 1 is "Div 100" and 19 is "Mult 100". "Free" at 0 has no counterpart. A
// factor added on one side alone would break this symmetry.
inline constexpr std::array<std::string_view, 20> CostFactorNames = {
    "Free",   "Div 100", "Div 50",   "Div 20", "Div 10", "Div 5",  "Div 4",
    "Div 3",  "Div 2",   "Div 1.5",  "Normal", "Mult 1.5", "Mult 2", "Mult 3",
    "Mult 4", "Mult 5",  "Mult 10",  "Mult 20", "Mult 50", "Mult 100"};

inline constexpr std::array<std::string_view, 4> OperationNames = {
    "No Operation", "Stored In", "Added To", "Subtracted From"};

inline constexpr std::array<std::string_view, 3> ItemCheckNames = {"No Check", "All Items",
                                                                   "At Least 1 Item"};

// No trigger phrase leads to a gender trigger, so nothing reads or writes this table today; it
// stays as one of the writer's set of tables.
inline constexpr std::array<std::string_view, 2> GenderNames = {"Male", "Female"};

// Bit i of a PictureTypeFlags set is entry i.
inline constexpr std::array<std::string_view, 17> PictureTypeNames = {
    "CommonDib", "CombatDib",   "WallDib",   "DoorDib",  "BackGndDib", "OverlayDib",
    "IconDib",   "OutdoorCombatDib", "BigPicDib", "MapDib", "SmallPicDib", "SpriteDib",
    "TitleDib",  "BufferDib",   "FontDib",   "MouseDib", "TransBufferDib"};

// The first four entries have the same order as StartFacingNames in the global data export, so the
// numbers 0 to 3 agree; 4 exists only here.
inline constexpr std::array<std::string_view, 5> FacingNames = {"North", "East", "South", "West",
                                                                "Unchanged"};

inline constexpr std::array<std::string_view, 5> StepNames = {"No Action", "Pause", "Forward",
                                                              "Turn Left", "Turn Right"};

// Commas inside the quotes belong to the text: "Combat, No Surprise" is the single entry 2.
inline constexpr std::array<std::string_view, 8> EncounterResultNames = {
    "No Result", "Decrease Range", "Combat, No Surprise", "Combat, Slow Party Surprised",
    "Combat, Slow Monsters Surprised", "Talk", "Escape if Fast Party, Else Combat",
    "Chain to Event"};

// Index 2 repeats "ItemType00", so a read of "ItemType00" gives 0.
inline constexpr std::array<std::string_view, 18> MoneyTypeNames = {
    "ItemType00", "ItemType01", "ItemType00", "ItemType02", "ItemType03", "ItemType04",
    "ItemType05", "ItemType06", "ItemType07", "ItemType08", "ItemType09", "ItemType10",
    "ItemType11", "ItemType12", "ItemType13", "ItemType14", "ItemType15", "ItemType16"};

}  // namespace zorv
