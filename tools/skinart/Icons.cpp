/*
 * Holds the icon shapes as text, one string per pixel row, with '#' for ink and '.' for a pixel
 * left alone. Each function builds its sprite on the first call and returns the same object from
 * then on, so its address stays valid for key contents that store pointers to icons. The colour is
 * chosen when an icon is stamped. Blank rows count towards a sprite's height and so shift its ink
 * when it is centred.
 */
#include "tools/skinart/Icons.h"

namespace quib::skinart::icons {

const Sprite& Play() {
    static const Sprite s = {"#....", "##...", "###..", "####.", "###..", "##...", "#...."};
    return s;
}
// Same 5 by 7 grid as Play, so a key that swaps the two keeps its content in place.
const Sprite& Pause() {
    static const Sprite s = {"##.##", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##"};
    return s;
}
const Sprite& Stop() {
    static const Sprite s = {"######", "######", "######", "######", "######", "######"};
    return s;
}
const Sprite& Previous() {
    // A column of air between the bar and the triangle, so that neither reads as a letter.
    static const Sprite s = {"##....#", "##...##", "##..###", "##.####",
                             "##..###", "##...##", "##....#"};
    return s;
}
// The mirror image of Previous, row by row; a change to one needs the same change in the other to
// keep the pair matched.
const Sprite& Next() {
    static const Sprite s = {"#....##", "##...##", "###..##", "####.##",
                             "###..##", "##...##", "#....##"};
    return s;
}
const Sprite& Eject() {
    static const Sprite s = {"...#...", "..###..", ".#####.", "#######", ".......", "#######"};
    return s;
}
const Sprite& Menu() {
    static const Sprite s = {"#######", ".......", "#######", ".......", "#######"};
    return s;
}
// The four blank rows on top are part of the shape: without them centring would lift the bar to
// the middle of the key.
const Sprite& Minimise() {
    static const Sprite s = {".......", ".......", ".......", ".......", "#######", "#######"};
    return s;
}
const Sprite& Close() {
    static const Sprite s = {"##...##", "###.###", ".#####.", "..###..",
                             ".#####.", "###.###", "##...##"};
    return s;
}
const Sprite& Pin() {
    static const Sprite s = {".#####.", "..###..", "..###..", ".#####.",
                             "...#...", "...#...", "...#..."};
    return s;
}
// Pin moved down a row with a shorter shaft, ending in a full-width line. It keeps the 7 by 7
// grid, so switching between them does not shift the icon.
const Sprite& PinDown() {
    static const Sprite s = {".......", ".#####.", "..###..", ".#####.",
                             "...#...", "...#...", "#######"};
    return s;
}
const Sprite& Speaker() {
    static const Sprite s = {"...#...#.", "..##.#..#", "####..#.#", "####..#.#",
                             "####..#.#", "..##.#..#", "...#...#."};
    return s;
}
// Keeps the 9 by 7 grid of Speaker although its ink is shorter on the right, so the loudspeaker
// itself stays still when the waves turn into a cross.
const Sprite& SpeakerMuted() {
    static const Sprite s = {"...#.....", "..##.....", "####.#..#", "####..##.",
                             "####..##.", "..##.#..#", "...#....."};
    return s;
}
const Sprite& Repeat() {
    static const Sprite s = {"......#..", ".#######.", "#.....#.#", "#.......#",
                             "#.#.....#", ".#######.", "..#......"};
    return s;
}
const Sprite& Shuffle() {
    static const Sprite s = {".......#.", "##...####", "..#.#..#.", "...#.....",
                             "..#.#..#.", "##...####", ".......#."};
    return s;
}
const Sprite& Moon() {
    static const Sprite s = {"..###..", ".##....", "##.....", "##.....",
                             "##.....", ".##...#", "..####."};
    return s;
}
const Sprite& Plus() {
    static const Sprite s = {"..#..", "..#..", "#####", "..#..", "..#.."};
    return s;
}
// Padded to the 5 by 5 grid of Plus, which puts both horizontal bars in the same row.
const Sprite& Minus() {
    static const Sprite s = {".....", ".....", "#####", ".....", "....."};
    return s;
}
const Sprite& Gear() {
    static const Sprite s = {"..#.#..", ".#####.", "##...##", ".#...#.",
                             "##...##", ".#####.", "..#.#.."};
    return s;
}
// The empty last row makes the grid 7 high, so the ink sits slightly above centre.
const Sprite& Sort() {
    static const Sprite s = {".#.....", "###.###", ".#.....", ".#..##.",
                             ".#.....", ".#...#.", "......."};
    return s;
}
const Sprite& Search() {
    static const Sprite s = {".###...", "#...#..", "#...#..", "#...#..",
                             ".###...", "....##.", ".....##"};
    return s;
}
const Sprite& Lists() {
    static const Sprite s = {"#.#####", ".......", "#.#####", ".......", "#.#####"};
    return s;
}
const Sprite& Dots() {
    static const Sprite s = {"#.#.#"};
    return s;
}
const Sprite& SmallLeft() {
    static const Sprite s = {"..#", ".##", "###", ".##", "..#"};
    return s;
}
const Sprite& SmallRight() {
    static const Sprite s = {"#..", "##.", "###", "##.", "#.."};
    return s;
}
const Sprite& Note() {
    static const Sprite s = {"...###", "...#.#", "...#.#", "...#..", ".###..", "####..", ".##..."};
    return s;
}

} // namespace quib::skinart::icons
