/*
 * Writes the art map as rows of double-quoted columns: the art name first, then one or three png
 * names derived from it. writeArtMap walks the word lists and sends each name through fileBase and
 * writeRow straight into the sink. Nothing here draws random numbers, so the rows depend only on
 * the lists and on wild.
 */
#include "ArtMap.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

#include "Words.hpp"

namespace gen {

namespace {

// Keeps ASCII letters and digits, lowercased: "Castle Walls" gives "castlewalls". Names that
// differ only in case, spaces or punctuation share a file name.
std::string fileBase(std::string_view name) {
  std::string r;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') r.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) r.push_back(c);
  }
  return r;
}

void writeRow(Sink& map, std::initializer_list<std::string_view> columns) {
  bool first = true;
  for (std::string_view c : columns) {
    if (!first) map.put(' ');
    first = false;
    map.put('"');
    map.write(c);
    map.put('"');
  }
  map.put('\n');
}

// What a hand-kept art map collects over the years.
void writeDamagedRows(Sink& map) {
  map.write("\n   \n");
  map.write("\t\"Forest\" \"tabbed.png\"\n");
  map.write("\"Wizard\",\"comma.png\"\n");
  map.write("\"Guard\" \"unterminated.png\n");
  map.write("\"Ghost\" \"also unterminated\n");
  map.write("\"\"\n");
  map.write("\"Dragon\"\n");
  map.write("\"Forest\" \"second_forest.png\"\n");
  // The \xe9 is a lone byte that is not valid UTF-8, and this row alone ends in CR LF.
  map.write("\"Caf\xe9\" \"caf\xe9.png\"\r\n");
  map.write("\"a\"\"b\"\"c\"\n");
  map.write("\"long\" \"");
  for (int i = 0; i < 1200; ++i) map.put(static_cast<char>('a' + i % 26));
  map.write("\"\n");
  map.write("stray text\n");
  map.write("\"Castle Walls - slot 9\" \"\" \"\" \"\" \"extra\"");  // no final line end
}

}  // namespace

void writeArtMap(Sink& map, bool wild) {
  for (std::string_view set : kWallSets) {
    for (int slot = 1; slot <= 5; ++slot) {
      std::string key = std::string(set) + " - slot " + std::to_string(slot);
      std::string base = fileBase(set) + std::to_string(slot);
      // The joined strings are temporaries that live until this call returns, so writeRow must not
      // keep its views.
      writeRow(map, {key, "wall_" + base + ".png", "door_" + base + ".png", "overlay_" + base + ".png"});
    }
  }
  for (std::string_view b : kBackdrops) writeRow(map, {b, "bg_" + fileBase(b) + ".png"});
  for (std::string_view b : kDefaultBackdrops) writeRow(map, {b, "bg_" + fileBase(b) + ".png"});
  for (std::string_view p : kPictures) writeRow(map, {p, "pic_" + fileBase(p) + ".png"});
  for (std::string_view p : kTownPictures) writeRow(map, {p, "pic_" + fileBase(p) + ".png"});
  if (wild) writeDamagedRows(map);
}

}  // namespace gen
