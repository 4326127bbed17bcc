// The classes database: the design system exports no classes, so six are built in; only the
// design's starting equipment level picks their starting equipment.
#include "databases/Classes.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "databases/RecordDatabase.hpp"
#include "json/JReader.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

using ItemNames = std::vector<std::string_view>;

// The values index EquipmentLevel::columns, so their order must stay that of the three lists in
// each row: ColumnB is 1 and picks the second list.
enum EquipmentColumn { ColumnA, ColumnB, ColumnC };

struct BuiltInClass {
  std::string_view name;
  std::string_view baseclass;
  std::string_view hitDiceLevelBonus;
  std::string_view strengthBonusDice;
  EquipmentColumn column;
  std::string_view prosperousLevel;  // the Fighter alone is matched with a capital P
};

// Records are written in the order of this table. Several classes may share an equipment column,
// as Fighter, Ranger, Paladin and Thief do with ColumnA.
const std::array<BuiltInClass, 6> kBuiltInClasses = {{
    {"Fighter", "fighter", "fighter,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,3,4", "1D100",
     ColumnA, "Prosperous"},
    {"Cleric", "cleric", "cleric,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "", ColumnB,
     "prosperous"},
    {"Ranger", "ranger", "ranger,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "1D100",
     ColumnA, "prosperous"},
    {"Magic-User", "magicUser", "magicUser,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "",
     ColumnC, "prosperous"},
    {"Paladin", "paladin", "paladin,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "1D100",
     ColumnA, "prosperous"},
    {"Thief", "thief", "thief,Constitution,0,0,0,-2,-1,-1,-1,0,0,0,0,0,0,0,0,1,2,2,2", "", ColumnA,
     "prosperous"},
}};

struct EquipmentLevel {
  std::string_view level;  // "prosperous" stands for the class's own prosperousLevel
  std::array<ItemNames, 3> columns;  // A, B, C
};

// This list and the next two each serve both column A and column B of their level. They must stay
// above kStartingEquipment, which copies them during initialization, and that runs in order of
// definition within a source file.
const ItemNames kProsperous2 = {"Helm +2", "Composite Long Bow +2", "40 Arrows +2", "Shield +2",
                                "Plate Mail +2", "Long Sword +2"};
const ItemNames kProsperous3 = {"Helm +3", "Shield +3", "Composite Long Bow +3", "10 Arrows +3",
                                "Plate Mail +3", "Long Sword +3"};
const ItemNames kProsperous4 = {"Composite Long Bow +4", "10 Arrows +4", "Helm +4", "Shield +4",
                                "Plate Mail +4", "Long Sword +4"};

// Level texts are compared whole, so capitals and leading spaces count: "Modest" matches but
// "modest" does not. The order of the items within a list is the order in which they are written.
const std::array<EquipmentLevel, 8> kStartingEquipment = {{
    {"poor", {{{"Ring Mail", "Spear"}, {"Helm", "Club"}, {"Club"}}}},
    {"Modest",
     {{{"Shield", "Scale Mail", "Broad Sword"}, {"Shield", "Ring Mail", "Mace"}, {"Leather Armor", "Short Sword"}}}},
    {"  Average",
     {{{"Arrows", "Long Bow", "Shield", "Banded Mail", "Long Sword"},
       {"Hammer", "Shield", "Chain Mail", "Mace"},
       {"Sling,", "Leather Armor", "Broad Sword"}}}},
    {"prosperous",
     {{{"20 Arrows", "Composite Long Bow", "Plate Mail", "Two-Handed Sword"},
       {"Shield", "Plate Mail", "Staff Sling", "Flail"},
       {"Elfin Chain", "20 Arrows", "Composite Short Bow", "Long Sword"}}}},
    {"prosperous +1",
     {{{"Helm +1", "Shield +1", "10 Arrows +1", "Composite Long Bow +1", "Plate Mail +1", "Long Sword +1"},
       {"Staff Sling +1", "Shield +1", "Banded Mail +1", "Mace +1"},
       {"10 Arrows +1", "Composite Short Bow +1", "Elfin Chain +1", "Long Sword +1"}}}},
    {"prosperous +2", {{kProsperous2, kProsperous2, {"Elfin Chain +2", "Sling +2", "Long Sword +2"}}}},
    {"prosperous +3", {{kProsperous3, kProsperous3, {"Elfin Chain +3", "Sling +3", "Long Sword +3"}}}},
    {"prosperous +4",
     {{kProsperous4, kProsperous4, {"Cloak of Prot. +4", "Bracers of AC 2", "Sling +4", "Long Sword +4"}}}},
}};

// The first row whose level equals levelText supplies a copy of the class's list; a text that
// matches no row, an empty one included, gives no equipment.
ItemNames equipmentFor(const BuiltInClass& cls, std::string_view levelText) {
  for (const EquipmentLevel& row : kStartingEquipment) {
    // The swap applies to the plain "prosperous" row alone. With "Prosperous" the Fighter gets the
    // list starting with "20 Arrows" and the other classes get nothing; with "prosperous" it is
    // the reverse. "prosperous +1" is compared unchanged for every class.
    std::string_view level = row.level == "prosperous" ? cls.prosperousLevel : row.level;
    if (level == levelText) return row.columns[cls.column];
  }
  return {};
}

// The views and lists refer to string literals from the built-in tables, so a definition can be
// copied or kept without owning any text. The level text is used for the lookup and not stored.
struct ClassDefinition {
  std::string_view name;
  std::string_view hitDiceLevelBonus;
  // read() leaves this default in place, so all the built-in classes are written with the same
  // value.
  std::string_view hitDiceBaseclass = "*Average*";
  std::string_view strengthBonusDice;
  ItemNames startingEquipment;
  ItemNames baseclasses;

  void read(const BuiltInClass& cls, std::string_view levelText);
  void write(RecordDatabaseFile& out) const;
};

void ClassDefinition::read(const BuiltInClass& cls, std::string_view levelText) {
  name = cls.name;
  hitDiceLevelBonus = cls.hitDiceLevelBonus;
  strengthBonusDice = cls.strengthBonusDice;
  startingEquipment = equipmentFor(cls, levelText);
  // Each built-in class has exactly one baseclass; write() would put out one line per entry if
  // there were more.
  baseclasses = {cls.baseclass};
}

// Writes one record between its BEGIN and END lines. List members repeat their field name, one
// line per entry, so a class without equipment has no "Starting Equipment" line at all. An empty
// strengthBonusDice, as for the Cleric, is still passed to writeField.
void ClassDefinition::write(RecordDatabaseFile& out) const {
  out.write("\\(BEGIN)\n");
  out.writeField("name", name);
  out.writeField("HitDiceLevelBonus", hitDiceLevelBonus);
  out.writeField("HitDiceBaseclass", hitDiceBaseclass);
  out.writeField("StrengthBonusDice", strengthBonusDice);
  for (std::string_view item : startingEquipment) out.writeField("Starting Equipment", item);
  for (std::string_view baseclass : baseclasses) out.writeField("Baseclass", baseclass);
  out.write("\\(END)\n");
}

// Classes.txt has its own file, so the shared database stream stays free.
constexpr DatabaseHead ClassesHead = {
    "Classes.txt",
    "// Class database file\n"
    "// The line above **must** be the first line of the classes file!!!\n",
    "ConvertZORV", "", "Cannot open file Classes.txt for writing\n"};

}  // namespace

void convertClasses(RunContext& ctx, JReader& global) {
  RecordDatabaseFile out(ctx, ClassesHead);
  // The level is read once and applies to all classes. It is held in a string here because read()
  // takes just a view of it.
  const std::string levelText = global.getString("start_equipment_level");
  for (const BuiltInClass& cls : kBuiltInClasses) {
    // A fresh definition for each class keeps the lists of one record out of the next.
    ClassDefinition definition;
    definition.read(cls, levelText);
    definition.write(out);
  }
  out.close();
}

}  // namespace zorv
