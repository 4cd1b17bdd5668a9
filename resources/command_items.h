#pragma once
// The Commands popup: each item and the command letter it stands for. The
// menu is built from this table and the event handler maps items by it, so
// an item's id, text and code are written once.
#include <array>

namespace zv {

struct CommandItem {
  int id;
  const char* text;  // "&" marks the access letter; "&&" is a literal "&"
  char code;         // the letter (or sign) the item delivers, as a capital
};

inline constexpr std::array<CommandItem, 27> COMMAND_ITEMS{{
    {40010, "&A Add beamline element", 'A'},
    {40011, "&B Print beam params in hold arrays", 'B'},
    {40013, "&C Print using Ostrel units", 'C'},
    {40014, "&D Delete beamline elements", 'D'},
    {40015, "&E End program", 'E'},
    {40016, "&F Calculate & print phase advance", 'F'},
    {40017, "&G Graph & trace beam profile", 'G'},
    {40018, "&I Input new parameters", 'I'},
    {40019, "&J Plot projections", 'J'},
    {40027, "&K Generate periodic system", 'K'},
    {40028, "&L Find ellipses from profiles", 'L'},
    {40029, "&M Match", 'M'},
    {40030, "&N Match without printing", 'N'},
    {40031, "&O Print mismatch factors", 'O'},
    {40032, "&P Print input file", 'P'},
    {40033, "&R R-matrix screen", 'R'},
    {40034, "&T Trace beam", 'T'},
    {40035, "&U Search/set (mt=7,8,9)", 'U'},
    {40036, "&V Variables", 'V'},
    {40037, "&W Print phase and energy", 'W'},
    {40038, "&X Exchange beam & hold arrays", 'X'},
    {40039, "&Y  Write note", 'Y'},
    {40040, "&Z Display sigma matrix", 'Z'},
    {40041, "&! Restore Prematch Values", '!'},
    {40042, "&@ Open or close aperature file", '@'},
    {40043, "&* Print centroid information", '*'},
    {40044, "&& Display data file comment", '&'},
}};

// The code a Commands item delivers, or 0 when the id is no Commands item.
int commandCodeForItem(int id);

}  // namespace zv
