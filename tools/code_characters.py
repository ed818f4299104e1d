#!/usr/bin/python3
# Writes a C++ file defining tovalen::app::CodeCharacters(): every character beyond ASCII
# in the given source files (the game's own labels and notices), for the fonts an export
# cuts down.
#   tools/code_characters.py OUT.cpp SOURCE...
import sys


def main():
    out, sources = sys.argv[1], sys.argv[2:]
    chars = set()
    for name in sources:
        with open(name, encoding='utf-8', errors='ignore') as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and c.isprintable())
    text = ''.join(sorted(chars))
    body = ''.join('\\x%02x' % b for b in text.encode('utf-8'))
    lines = [body[i:i + 96] for i in range(0, len(body), 96)] or ['']
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// Made by tools/code_characters.py when the program is built\n')
        f.write('#include "app/export/code_characters.hpp"\n\nnamespace tovalen::app {\n\n')
        f.write('const char* CodeCharacters() {\n  return\n')
        f.write('\n'.join('      "%s"' % l for l in lines) + ';\n}\n\n}  // namespace tovalen::app\n')


if __name__ == '__main__':
    main()
