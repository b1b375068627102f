// Reads one resource out of a Windows module file (PE/PE32+) without loading
// it, so `qbhost info` works on a .8bf from any platform.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Finds the resource of string type `typeName` (compared case-insensitively,
// as resource compilers upper-case it) and numeric id `id` in the module
// bytes; the first language found is taken. On success `data` holds a copy
// of its bytes. Every offset read from the file is bounds-checked.
bool FindPeResource(const std::vector<uint8_t>& module, const std::string& typeName, uint16_t id,
                    std::vector<uint8_t>& data, std::string& error);

// True when the bytes start like a Windows module ("MZ").
bool LooksLikePeModule(const std::vector<uint8_t>& module);
