// The texts of the city database are in code page 1252, the page its header names. The world cities list
// is UTF-8 and holds letters the page lacks; those get a Latin spelling from ICU's transliterator, so that
// every name reads, sorts and can be typed on the device.
#pragma once

#include <string>

// The text in code page 1252 when the page has every character of it; empty otherwise.
std::string ToCodePage1252Exactly(const std::string& utf8);
// The text in code page 1252, each character the page lacks spelt in Latin letters ("Tōkyō" -> "Tokyo",
// "Łódzkie" -> "Lódzkie"); empty when a character has no such spelling, is a control character, or the
// text is not UTF-8.
std::string ToCodePage1252(const std::string& utf8);
