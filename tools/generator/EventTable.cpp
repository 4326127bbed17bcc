/*
 * Lays out the members of every event type's details as one flat constexpr array and hands it out
 * as a FieldTable. Value builders say what to draw, guard wrappers add the odds, and field
 * builders join a value to an op and a name. Nothing is drawn or written here: EventWriter walks
 * the array by index, so the order of the fields is the order of the members and of their draws.
 * Nesting is by position alone, from an opening field to its end(), and a row runs to the next
 * header. The lists of types are filtered from the same array.
 */
#include "EventTable.hpp"

#include "Words.hpp"

namespace gen {

namespace {

// Only Text Statement draws from this list. It holds one distance in two spellings, FarAway and
// far away, and either can come up.
const Names kStatementDistances = {"close", "nearby", "FarAway", "far away"};
const Names kDistancePhrases = {"close", "nearby", "far away"};
// Add NPC, Remove NPC, Damage and NPC Says draw from these names, while Encounter and the fight
// part use the lower-case phrases above.
const Names kDistanceNames = {"Up Close", "Nearby", "Far Away"};
const Names kAffectsPhrases = {"entire party", "active party member", "random party member",
                               "percent chance per party member"};
// Serves who in HealParty's affects object. It has a None that the phrases above lack, so the two
// lists are not interchangeable.
const Names kAffectsNames = {"None", "Entire Party", "Active Char", "One Char at Random",
                             "Chance on each Char"};
const Names kPostChainActions = {"Do Nothing", "Return To Question", "Backup One Step"};
// Enter Password draws its fail_action from here and its success_action from the next list, where
// some entries differ only in upper and lower case.
const Names kSuccessActions = {"No Action", "Chain Event", "Teleport", "Backup one step"};
const Names kPasswordSuccessActions = {"No Action", "chain Event", "teleport", "backup one step"};
// Who Pays and Who Tries use it for both outcomes. Who Tries writes its destination only where
// IfLast finds the drawn text equal to teleport, so a new spelling here must go into that row too.
const Names kActionTexts = {"teleport", "no action", "chain event"};
// Shared by Shop, Temple and Small Town, which draws from it twice: for its shop, and for its
// training hall and temple.
const Names kCostFactors = {"Free", "Div 100", "Div 50", "Div 20", "Div 10", "Div 5", "Div 4",
                            "Div 3", "Div 2", "Div 1.5", "Normal", "Mult 1.5", "Mult 2",
                            "Mult 3", "Mult 4", "Mult 5", "Mult 10", "Mult 20", "Mult 50",
                            "Mult 100"};
// Encounter draws from it once for range zero and again for each of its five buttons.
const Names kEncounterResults = {"no effect", "decrease range", "combat - no surprise",
                                 "combat - party surprised if slow party",
                                 "combat - monsters surprised if fast party", "talk chain",
                                 "escape if fast party else combat"};
// Who Tries draws check_value from 0 to 30 whichever operation comes up, always succeed and always
// fail included.
const Names kCheckOperations = {
    "always succeed", "always fail", "compare strength", "compare intelligence",
    "compare wisdom", "compare dexterity", "compare constitution", "compare charisma",
    "compare thief pick pocket", "compare thief open lock", "compare thief find remove trap",
    "compare thief move silently", "compare thief hide in shadow", "compare thief hear noise",
    "compare thief climb wall", "compare thief read language"};
const Names kAcceptTexts = {"impossible", "yes", "no", "yes or no", "impossible no question",
                            "automatic no question"};
// Who Pays draws success_amount from 1 to 500 whichever check comes up, impossible included.
const Names kPaysChecks = {"impossible", "sufficient gems", "sufficient jewelry",
                           "sufficient platinum"};
// Two of the six places hold none. Guided Tour draws steps 1 to 6 from this list and gives steps 7
// to 24 a fixed none.
const Names kTourActions = {"none", "none", "Pause", "Forward", "Left", "Right"};
// Words goes through this list entry by entry, so the array can hold no word, some or all four, in
// this order. Everything is not an entry; it comes in only as the wild word.
const Names kTakeWhat = {"Inventory", "Money", "Gems", "Jewelry"};
const Names kTakeFrom = {"All Characters", "Random Character", "Active Character"};
// TakePartyItems draws from it four times, for money, jewelry, gems and items, and none of these
// draws affects the amount beside it.
const Names kQuantityTypes = {"Specified", "Random", "Percent", "All"};
const Names kMoneyTypes = {"ItemType00", "ItemType01", "ItemType02", "ItemType03", "ItemType04"};
const Names kHealAdjust = {"Add to Current", "Add Percent of Max", "Set to Percent of Max"};
const Names kSaveThrows = {"no save allowed", "save for no damage", "save for half damage",
                           "use THAC0"};
// Drawn apart from the saving throw, so Damage has a save_vs even beside no save allowed.
const Names kSaveVs = {"poison", "petrification", "wand", "spell", "breath"};
// Goes out as Text, not Phrase: in Add NPC's npc and in the if_npc_in_party of Remove NPC and NPC
// Says.
const Names kNpcs = {"Alias", "Dragonbait", "Shal", "Vala", "Silk", "Grunschka"};
const Names kItemOperations = {"store in", "add to", "subtract from", "none"};
const Names kItemChecks = {"none", "all present", "one or more present"};
const Names kSurprises = {"neither", "party", "monster"};
const Names kFightLocations = {"indoors", "outdoors"};
const Names kTurnModifiers = {"none", "hard", "difficult", "impossible"};
// Teleporter draws transfer_on_yes_no from these words; in Transfer Module the member of the same
// name is a flag.
const Names kYesNo = {"yes", "no"};
const Names kTransferWhen = {"party in cell", "party enters cell"};
const Names kTaleOrders = {"in order", "random"};
const Names kSpecialItemActions = {"take from party", "give to party"};
// A destination's four members: whether to run the event there, column, row and facing.
const Names kTeleportTo = {"teleport_dest_event_execute", "teleport_x", "teleport_y",
                           "teleport_dest_facing"};
// Keeps the order of kTeleportTo, as the field hands over nothing but the list. Enter Password has
// a destination field for each of the two.
const Names kMoveTo = {"dest_event_execute", "dest_x", "dest_y", "dest_facing"};

// ---- values -------------------------------------------------------------------------------

constexpr Value from(From f) {
  // The rest stays at its defaults: no text, no list, 0 to 0 and no guards. The builders below
  // fill in what their source needs.
  Value v;
  v.from = f;
  return v;
}
constexpr Value fixed(std::string_view text) {
  // Fixed is the default source, so only the text is set. The view does not own it, so the text
  // must live as long as the table, as a literal does.
  Value v;
  v.text = text;
  return v;
}
constexpr Value pick(const Names& list, std::string_view suffix = {}) {
  Value v = from(From::Pick);
  // Only the address is kept. A constexpr row can hold it because the lists are namespace-scope
  // objects; a temporary list would not do.
  v.list = &list;
  // textOf() adds the suffix to the picked word, so pick(kSounds, ".wav") gives a sound's name
  // with .wav after it.
  v.text = suffix;
  return v;
}
constexpr Value counted(std::string_view base) {
  Value v = from(From::Counted);
  // The count comes from the repeat around the field; outside a repeat it is the 0 that details()
  // passes in.
  v.text = base;
  return v;
}
constexpr Value range(int lo, int hi) {
  Value v = from(From::Range);
  // A Repeat field borrows these two members for its counts, and its source then goes unread.
  v.lo = lo;
  v.hi = hi;
  return v;
}
// A recipe, not a drawn value: each field that uses it draws anew. The guard wrappers take their
// value by copy, so blankAt(400, kSentence) leaves kSentence itself unguarded.
constexpr Value kSentence = from(From::Sentence);
constexpr Value kPicture = pick(kPictures);
constexpr Value kItem = from(From::Item);
constexpr Value kSpecial = from(From::Special);
constexpr Value kEventRef = from(From::EventRef);

// "" at blank per mille, else the value.
constexpr Value blankAt(int blank, Value v) {
  // otherwise is left alone, so the blank text is "" only as long as keptAt() has not given the
  // value another one; both guards share that member.
  v.blank = blank;
  return v;
}
// The value for the repeat's counts up to first, and past them at chance per mille; else
// otherwise.
constexpr Value keptAt(int first, int chance, Value v, std::string_view otherwise) {
  // keptAt(2, 200, kItem, "none") in a repeat from 1 to 8 draws an item for counts 1 and 2 without
  // fail, and for each of 3 to 8 at 200 in 1000, with none otherwise. first is compared with the
  // count itself, not with the number of passes made.
  v.first = first;
  v.chance = chance;
  v.otherwise = otherwise;
  return v;
}
constexpr Value firstOr(int first, Value v, std::string_view otherwise) {
  // With a chance of 0, every count past first gets otherwise: firstOr(6, ...) in the repeat from
  // 5 to 24 draws for 5 and 6 only. first must be above 0, since a value with neither guard set
  // counts as unguarded and would be used for every count.
  return keptAt(first, 0, v, otherwise);
}

// ---- fields -------------------------------------------------------------------------------

constexpr Field field(Op op, std::string_view name = {}, Value v = {}) {
  // bend, drawn and wild keep their defaults here; a builder that needs one sets it on its own
  // copy afterwards.
  Field f;
  f.op = op;
  f.name = name;
  f.value = v;
  return f;
}
// Text and Phrase both draw through textOf() and part only at the output, one going to d_.text()
// and the other to d_.phrase().
constexpr Field text(std::string_view name, Value v) { return field(Op::Text, name, v); }
constexpr Field phrase(std::string_view name, Value v) { return field(Op::Phrase, name, v); }
// The short form for a list without guard or suffix; a guarded list has to go through pick() and
// the form above.
constexpr Field phrase(std::string_view name, const Names& list) { return phrase(name, pick(list)); }
// numberOf() reads the source and the range but no guards, so blankAt() or keptAt() around a
// Number's value would change nothing.
constexpr Field number(std::string_view name, Value v) { return field(Op::Number, name, v); }
constexpr Field number(std::string_view name, int lo, int hi, Num bend = Num::Any) {
  Field f = number(name, range(lo, hi));
  // Only gems and jewelry in the two treasure rows ask for Bounded; every other number in the
  // table stays at Any.
  f.bend = bend;
  return f;
}
// Set at chance per mille, or always for the repeat's counts up to first.
constexpr Field flag(std::string_view name, int chance = 500, int first = 0) {
  // member() asks kept() alone about a flag, so the source and the empty otherwise go unread.
  // flag("button_#_present", 400, 2) is set for buttons 1 and 2 and at 400 in 1000 for each of 3
  // to 5.
  return field(Op::Flag, name, keptAt(first, chance, from(From::Chance), {}));
}

// Counts need not start at 1: Guided Tour follows a repeat from 1 to 4 with one from 5 to 24,
// whose steps have an action but no text.
constexpr Field repeat(int lo, int hi) { return field(Op::Repeat, {}, range(lo, hi)); }
// Counts up to first always, the others at chance per mille.
constexpr Field repeatSome(int lo, int hi, int first, int chance) {
  // A count that is left out loses all its fields and leaves a gap in the numbers. With
  // repeatSome(1, 20, 3, 100), tales 1 to 3 are kept and each of 4 to 20 has 100 chances in 1000,
  // so tale_9 may come right after tale_3.
  return field(Op::Repeat, {}, keptAt(first, chance, range(lo, hi), {}));
}
// As many times as a draw from lo to hi says.
constexpr Field repeatDrawn(int lo, int hi) {
  Field f = repeat(lo, hi);
  // The counts then run from 1 to the drawn number without gaps, and lo is just the least number
  // of passes. repeatDrawn(0, 4) can draw 0, which leaves shop_items an empty array.
  f.drawn = true;
  return f;
}
// scope() uses the name as it stands, so a # in it would not become the count. That is why
// Random's repeat gives each of its objects the same name, possibleChain.
constexpr Field object(std::string_view name) { return field(Op::Object, name); }
constexpr Field array(std::string_view name) { return field(Op::Array, name); }
// Takes no name, as an array's elements have no key, and scope() never drops it the way it may
// drop an object or array.
constexpr Field element() { return field(Op::Element); }
// Closes the innermost open scope. Each repeat, object, array and element needs its own, since
// skip() looks for nothing else and without it would run on into the rows behind.
constexpr Field end() { return field(Op::End); }
// Takes exactly the next two fields, and each may be a whole scope. In the fight part, either(500)
// picks magic_allowed or magic_disabled, never both.
constexpr Field either(int chance) { return field(Op::Either, {}, keptAt(0, chance, {}, {})); }
// The text to match sits in name. Flags and numbers do not touch the value it is compared with,
// but another text or phrase would replace it, so keep this close behind the member it asks about.
constexpr Field ifLast(std::string_view value) { return field(Op::IfLast, value); }
// Each of the words at chance per mille; a wild design writes wildWord in a word's place at
// wild per mille.
constexpr Field words(std::string_view name, const Names& list, int chance, std::string_view wildWord, int wild) {
  // In takeWhat each word gets in at 400 in 1000, and in a wild design 200 in 1000 of those become
  // Everything: 0.4 x 0.2 = 0.08, so 80 in 1000 for each word.
  Field f = field(Op::Words, name, keptAt(0, chance, pick(list), wildWord));
  f.wild = wild;
  return f;
}
// Has no name of its own, as the list brings all four. field() dereferences the list, so it must
// be set.
constexpr Field destination(const Names& members) { return field(Op::Destination, {}, pick(members)); }
constexpr Field itemList(std::string_view name) { return field(Op::ItemList, name); }
// The Monster row's one field; the members come from monsterEntryMembers() and not from the table.
constexpr Field monsterEntry() { return field(Op::MonsterEntry); }

// A header writes nothing itself. fields() stops on it, and that is what ends the row before.
constexpr Field event(std::string_view type) { return field(Op::Event, type); }
// With no fields behind it, the walk meets the next header at once and writes nothing.
constexpr Field stops(std::string_view type) { return field(Op::Stops, type); }
// rowStart() looks parts up among the event types, so a part's name must differ from all of
// theirs.
constexpr Field part(std::string_view name) { return field(Op::Part, name); }
// The part's fields get the count of the place that uses them. A part must not use itself, even by
// way of another, or fields() would never come back.
constexpr Field use(std::string_view name) { return field(Op::Use, name); }

// ---- the rows -----------------------------------------------------------------------------

constexpr Field kRows[] = {
    event("Text Statement"),
      repeat(1, 5),
        text("message_#_text", blankAt(400, kSentence)),
        flag("message_#_hit_return"),
        flag("message_#_highlight", 200),
      end(),
      flag("force_backup_one_step", 100),
      phrase("picture_distance", kStatementDistances),
      text("picture", blankAt(300, kPicture)),

    event("Guided Tour"),
      number("start_facing", 0, 3),
      flag("start_loc_use"),
      flag("dest_event_execute"),
      number("start_loc_x", from(From::CellX)),
      number("start_loc_y", from(From::CellY)),
      repeat(1, 4),
        phrase("step_##_action", pick(kTourActions)),
        text("text_#", kSentence),
        number("text_#_displayed_before_step", 1, 24),
      end(),
      repeat(5, 24),
        phrase("step_##_action", firstOr(6, pick(kTourActions), "none")),
      end(),

    event("Question List"),
      text("picture", blankAt(300, kPicture)),
      text("text", kSentence),
      repeat(1, 5),
        text("answer_#", firstOr(3, kSentence, "")),
        number("answer_#_chain_event", kEventRef),
        flag("answer_#_force_backup_one_step", 200),
        flag("answer_#_return_to_question", 200),
      end(),

    event("Utilities"),
      phrase("single_item_operation", kItemOperations),
      flag("force_game_exit", 50),
      phrase("multi_item_check", kItemChecks),
      number("single_item_operand", 0, 100),
      text("multi_item_target", kSpecial),
      text("single_item_target", kSpecial),
      repeat(1, 6),
        text("multi_item_#", blankAt(500, kSpecial)),
      end(),

    event("Chain"),
      number("chained_event_id", kEventRef),

    event("Question Button"),
      repeat(1, 5), flag("button_#_force_backup_one_step", 200), end(),
      repeat(1, 5), number("button_#_chain_event", kEventRef), end(),
      repeat(1, 5), text("button_#_label", pick(kWords)), end(),
      repeat(1, 5), flag("button_#_present", 400, 2), end(),
      repeat(1, 5), flag("button_#_return_to_questions", 300), end(),
      text("text", kSentence),
      text("picture", blankAt(300, kPicture)),

    event("Shop"),
      flag("force_backup_one_step", 100),
      phrase("cost_modifier", kCostFactors),
      text("picture", fixed("Merchant")),
      itemList("items"),

    event("Camp"),
      flag("force_backup_one_step", 100),
      text("text", kSentence),
      text("picture", blankAt(300, fixed("Campfire"))),

    event("Combat"),
      use("a fight"),
      repeat(1, 6),
        text("monster_#_type", firstOr(2, pick(kBuiltInMonsters), "none")),
        number("monster_#_friendly", 0, 1),
        number("monster_#_count", 1, 10),
      end(),
      text("picture", blankAt(300, fixed("Dragon"))),

    event("Pick One Combat"),
      use("a fight"),
      repeat(1, 6),
        text("monster_#_type", firstOr(2, pick(kBuiltInMonsters), "none")),
        number("monster_#_friendly", 0, 1),
        number("monster_#_quantity", 1, 10),
      end(),
      text("picture", blankAt(300, fixed("Dragon"))),

    event("Teleporter"),
      flag("ask_yes_no"),
      phrase("transfer_on_yes_no", kYesNo),
      text("text_1", kSentence),
      text("text_2", kSentence),
      destination(kMoveTo),
      text("picture", blankAt(500, kPicture)),

    event("Transfer Module"),
      flag("ask_yes_no"),
      flag("transfer_on_yes_no"),
      text("text_1", kSentence),
      flag("destroy_drow_equipment_after_transfer", 100),
      text("text_2", kSentence),
      phrase("transfer_when", kTransferWhen),
      destination(kMoveTo),
      text("picture", blankAt(500, kPicture)),

    event("Stairs"),
      flag("ask_yes_no"),
      flag("transfer_on_yes_or_no"),
      text("text_ask", kSentence),
      destination(kMoveTo),
      text("picture", blankAt(500, kPicture)),
      text("text_enter", kSentence),

    // Only where a wild design bent the "details" array into an object: the array is the
    // event's envelope's to write.
    event("Monster"),
      monsterEntry(),

    event("Add NPC"),
      phrase("picture_distance", kDistanceNames),
      text("npc", pick(kNpcs)),
      number("npc_added_with_pcnt_of_max_hitpoints", 10, 100),
      text("text", kSentence),
      text("picture", kPicture),

    event("Remove NPC"),
      phrase("picture_distance", kDistanceNames),
      text("picture", kPicture),
      text("if_npc_in_party", pick(kNpcs)),
      text("text", kSentence),

    event("Question Yes No"),
      phrase("yes_action", kPostChainActions),
      number("yes_event", kEventRef),
      phrase("no_action", kPostChainActions),
      number("no_event", kEventRef),
      text("text", kSentence),
      text("yes_text", kSentence),
      text("no_text", kSentence),
      text("picture", blankAt(300, kPicture)),

    event("Encounter"),
      phrase("picture_distance", kDistancePhrases),
      number("monster_speed", 1, 18),
      phrase("action_if_range_zero", kEncounterResults),
      number("combat_event", kEventRef),
      number("talk_event", kEventRef),
      number("escape_event", kEventRef),
      text("picture", kPicture),
      text("text", kSentence),
      repeat(1, 5),
        phrase("button_#_action", kEncounterResults),
        flag("button_#_present", 300, 2),
        flag("button_#_allow_close"),
        flag("button_#_allow_only_close", 200),
        text("button_#_label", pick(kWords)),
      end(),

    event("Enter Password"),
      text("password", pick(kWords)),
      number("num_attempts_allowed", 1, 5),
      number("success_event", kEventRef),
      number("fail_event", kEventRef),
      phrase("success_action", kPasswordSuccessActions),
      phrase("fail_action", kSuccessActions),
      text("text", kSentence),
      text("success_text", kSentence),
      text("fail_text", kSentence),
      text("picture", blankAt(300, kPicture)),
      destination(kTeleportTo),
      destination(kMoveTo),

    event("Gain Experience"),
      number("experience_given", 0, 10000),
      text("sound", blankAt(500, pick(kSounds))),
      phrase("experience_given_to", kAffectsPhrases),
      text("picture", kPicture),
      text("text", kSentence),

    event("Give Treasure"),
      text("picture", blankAt(300, fixed("Treasure Chest"))),
      number("gems", 0, 4, Num::Bounded),  // each gem is one line of output
      number("platinum", 0, 1000),
      number("jewelry", 0, 4, Num::Bounded),
      number("items_are_identified", 0, 1),
      repeat(1, 8),
        text("item_#", keptAt(2, 200, kItem, "none")),
        number("item_#_quantity", 1, 5),
      end(),

    event("Combat Treasure"),
      number("gems", 0, 4, Num::Bounded),
      number("platinum", 0, 1000),
      number("jewelry", 0, 4, Num::Bounded),
      repeat(1, 8),
        text("item_#", keptAt(2, 200, kItem, "none")),
        number("item_#_quantity", 1, 5),
      end(),

    event("Damage"),
      number("num_attacks", 1, 4),
      number("percent_chance_per_party_member", 0, 100),
      number("num_dice", 1, 6),
      number("num_dice_sides", 2, 12),
      number("dmg_bonus_per_attack", -3, 5),
      number("saving_throw_bonus", -2, 4),
      number("attack_THAC0", 1, 20),
      phrase("saving_throw", kSaveThrows),
      phrase("save_vs", kSaveVs),
      phrase("target", kAffectsPhrases),
      text("text", kSentence),
      phrase("picture_distance", kDistanceNames),
      text("picture", blankAt(300, kPicture)),

    event("Rest"),
      object("restEvent"),
        number("allowResting", 0, 1),
        number("restEvent", kEventRef),
        number("chance", 0, 100),
        number("everyMin", 0, 240),
        number("prevMinChecked", 0, 240),
      end(),

    event("Quest Stage"),
      phrase("quest_accepted_on", kAcceptTexts),
      flag("quest_fails_on_reject"),
      flag("quest_completes_on_accept"),
      text("special_item_key_quest", from(From::SpecialQuest)),
      number("accept_event", kEventRef),
      number("reject_event", kEventRef),
      number("stage", 0, 100),
      text("text", kSentence),
      text("picture", blankAt(300, kPicture)),

    event("NPC Says"),
      text("if_npc_in_party", pick(kNpcs)),
      phrase("picture_distance", kDistanceNames),
      text("picture", kPicture),
      text("sound", blankAt(500, pick(kSounds))),
      flag("text_1_press_return"),
      flag("text_1_highlight", 200),
      text("text_1", kSentence),
      text("text_2", blankAt(500, kSentence)),
      text("text_3", blankAt(700, kSentence)),

    event("TakePartyItems"),
      flag("putItemsInVault", 300),
      number("whichVault", 0, 3),
      flag("mustHitReturn"),
      words("takeWhat", kTakeWhat, 400, "Everything", 200),
      phrase("takeFrom", kTakeFrom),
      phrase("moneyType", kMoneyTypes),
      number("money", 0, 1000),
      phrase("moneyQuantity", kQuantityTypes),
      number("jewelry", 0, 10),
      phrase("jewelryQuantity", kQuantityTypes),
      number("gems", 0, 10),
      phrase("gemsQuantity", kQuantityTypes),
      number("items", 0, 5),
      phrase("itemsQuantity", kQuantityTypes),
      itemList("itemList"),

    event("Who Pays"),
      phrase("success_check", kPaysChecks),
      number("success_amount", 1, 500),
      number("success_event", kEventRef),
      phrase("success_action", kActionTexts),
      destination(kTeleportTo),
      number("fail_event", kEventRef),
      phrase("fail_action", kActionTexts),
      flag("teleport_event_execute"),
      text("text", kSentence),
      text("fail_text", kSentence),
      text("success_text", kSentence),
      text("picture", blankAt(300, kPicture)),

    event("Who Tries"),
      phrase("check_operation", kCheckOperations),
      number("check_value", 0, 30),
      number("num_attempts_allowed", 1, 5),
      number("success_event", kEventRef),
      phrase("success_action", kActionTexts),
      ifLast("teleport"), destination(kTeleportTo),
      phrase("fail_action", kActionTexts),
      number("fail_event", kEventRef),
      text("text", kSentence),
      text("success_text", kSentence),
      text("fail_text", kSentence),
      text("picture", blankAt(300, kPicture)),

    event("Pass Time"),
      number("days", 0, 7),
      number("hours", 0, 23),
      number("minutes", 0, 59),
      text("text", kSentence),

    event("Vault"),
      flag("force_backup_one_step", 100),
      text("text", kSentence),
      text("picture", blankAt(300, fixed("Sasha"))),

    event("Tavern"),
      flag("force_backup_one_step", 100),
      flag("allow_fights"),
      flag("allow_drinks"),
      number("chain_event_fight", kEventRef),
      number("chain_event_drunk", kEventRef),
      number("chain_event_drunk_trigger_points", 0, 100),
      text("picture", fixed("Bartender")),
      phrase("tale_order", kTaleOrders),
      text("text", kSentence),
      repeatSome(1, 20, 3, 100),
        text("tale_#", kSentence),
      end(),
      repeatSome(1, 5, 2, 200),
        text("drink_#_name", counted("Ale")),
        number("drink_#_points", 1, 10),
      end(),

    event("Tavern Tales"),
      repeatSome(1, 20, 3, 150),
        text("tale_#", blankAt(100, kSentence)),
      end(),

    event("Temple"),
      flag("force_backup_one_step"),
      flag("allow_donations"),
      phrase("cost_modifier", kCostFactors),
      number("highest_spell_level_offered", 0, 9),
      number("chain_event_donation_trigger_platinum", 0, 1000),
      number("chain_event_donations", kEventRef),
      text("text_1", kSentence),
      text("text_2", kSentence),
      text("picture", fixed("Temple Priest")),

    event("Random"),
      repeatDrawn(1, 3),
        object("possibleChain"),
          number("chain", kEventRef),
          number("chance", 1, 100),
        end(),
      end(),

    event("Small Town"),
      flag("has_inn", 600),
      flag("has_shop", 600),
      flag("has_tavern", 600),
      flag("has_temple", 600),
      flag("has_traininghall", 600),
      flag("has_vault", 600),
      text("text", kSentence),
      text("tavern_tale", blankAt(200, kSentence)),
      text("picture", blankAt(300, fixed("Innkeeper"))),
      flag("can_cleric_train"),
      flag("can_fighter_train"),
      flag("can_mage_train"),
      flag("can_paladin_train"),
      flag("can_ranger_train"),
      flag("can_thief_train"),
      phrase("shop_cost_modifier", kCostFactors),
      array("shop_items"),
        repeatDrawn(0, 4),
          element(),
            number("id", from(From::ItemId)),
            text("name", kItem),
            number("quantity", 1, 10),
          end(),
        end(),
      end(),
      phrase("traininghall_temple_cost_modifier", kCostFactors),
      number("highest_spell_level_offered", 0, 9),

    event("Training Hall"),
      flag("force_backup_one_step", 100),
      number("cost", 0, 5000),
      text("text", kSentence),
      text("picture", fixed("Arms Master")),
      flag("train_cleric"),
      flag("train_fighter"),
      flag("train_mage"),
      flag("train_paladin"),
      flag("train_ranger"),
      flag("train_thief"),

    event("Sounds"),
      repeat(1, 10),
        text("sound_##", firstOr(3, pick(kSounds, ".wav"), "")),
      end(),

    event("HealParty"),
      flag("healHP"),
      flag("healDrain"),
      flag("healCurse"),
      object("affects"),
        phrase("who", kAffectsNames),
        number("chance", 0, 100),
      end(),
      object("adjustment"),
        number("HP", 0, 100),
        phrase("adjustHP", kHealAdjust),
      end(),

    event("Special Items"),
      text("special_item_key_quest", from(From::SpecialThing)),
      text("text", kSentence),
      text("picture", blankAt(300, kPicture)),
      phrase("action", kSpecialItemActions),

    event("Journal"),
      number("journalEntry", 1, 200),

    // They read nothing: they stop the run first.
    stops("Null"),
    stops("Tour"),

    part("a fight"),
      text("deathSound", blankAt(500, pick(kSounds))),
      text("moveSound", blankAt(500, pick(kSounds))),
      text("turnUdeadSound", blankAt(500, pick(kSounds))),
      text("text", kSentence),
      phrase("start_distance", kDistancePhrases),
      phrase("surprise", kSurprises),
      flag("auto_approach"),
      phrase("location", kFightLocations),
      flag("no_treasure_from_monsters", 200),
      flag("party_never_dies", 100),
      either(500), flag("magic_allowed"), flag("magic_disabled"),
      either(500), number("monster_morale_modifier", -20, 20), number("monster_morale_modifier_pcnt", -50, 50),
      phrase("turn_modifier", kTurnModifiers),
};

// Goes through every field and keeps the table's order, so moving a row moves its type in the
// list.
Names typesOf(Op op) {
  Names types;
  for (const Field& f : kRows) {
    if (f.op == op) types.push_back(f.name);
  }
  return types;
}

}  // namespace

// size counts fields, with headers and ends among them, not rows. The pointer leads to the array
// itself, so it stays good for the whole run.
FieldTable eventTable() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

const Names& eventTypes() {
  // Built on the first call and then kept, so callers may hold on to the reference.
  static const Names types = typesOf(Op::Event);
  return types;
}

const Names& stoppingTypes() {
  // A list of its own, so that a draw from eventTypes() cannot come upon Null or Tour.
  static const Names types = typesOf(Op::Stops);
  return types;
}

}  // namespace gen
