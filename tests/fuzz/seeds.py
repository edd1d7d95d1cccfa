#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Contavel developers
"""Writes the seed corpus of the fuzz targets into corpus/TARGET/NAME; run it after editing a seed."""
import pathlib
import shutil

EMOJI = "\U0001F600"
FLAG = "\U0001F1EE\U0001F1F9"

# Texts that the conversions meet or that have broken such conversions before.
texts = {
    "empty": "",
    "blank": " ",
    "blanks": "   ",
    "tab": "\t",
    "newline": "42\n",
    "nbsp": "\u00a042",
    "leading-blank": " 42",
    "trailing-blank": "42 ",
    "zero": "0",
    "minus-zero": "-0",
    "plus": "+42",
    "minus": "-",
    "negative": "-7",
    "negative-fraction": "-0.5",
    "double-minus": "--1",
    "leading-zeros": "0042",
    "digits": "42",
    "drill-max": "9999",
    "drill-past-max": "10000",
    "fraction": "12.5",
    "four-decimals": "3.1415",
    "five-decimals": "1.23456",
    "point-only": ".",
    "point-first": ".5",
    "point-last": "1.",
    "two-points": "1.2.3",
    "comma": "1,5",
    "exponent": "1e3",
    "hex": "0x1A",
    "nul-inside": "4\x002",
    "nul-after": "42\x00",
    "nul-before": "\x0042",
    "nul-only": "\x00",
    "words-max": "999999999999",
    "words-past-max": "1000000000000",
    "billion": "1000000000",
    "million-and-one": "1001000",
    "int-max": "2147483647",
    "int-past-max": "2147483648",
    "int64-max": "922337203685477.5807",
    "int64-past-max": "922337203685477.5808",
    "int64-min": "-922337203685477.5808",
    "int64-past-min": "-922337203685477.5809",
    "overlong-digits": "9" * 40,
    "overlong-zeros": "0" * 40 + "7",
    "overlong-malformed": "9" * 30 + "x",
    "superscript-two": "\u00b2",
    "arabic-indic-digits": "\u0664\u0662",
    "fullwidth-digits": "\uff14\uff12",
    "devanagari-digits": "\u096a\u0968",
    "han-number": "\u56db\u5341\u4e8c",
    "cyrillic": "\u0441\u043e\u0440\u043e\u043a",
    "accented-words": "quarantad\u00f9e",
    "emoji": "4" + EMOJI + "2",
    "limit-digits": "4" * 250,
    "limit-letters": "a" * 250,
    "past-limit-digits": "4" * 251,
    "limit-emoji-cut": "a" + EMOJI * 124 + "\ud83d",
    "limit-flags": "a" + FLAG * 62,
}

# Bytes that are not valid UTF-8: a lone surrogate half, a cut sequence, a stray continuation byte.
raw = {
    "lone-surrogate": b"42\xed\xa0\x80",
    "cut-sequence": b"42\xf0\x9f\x98",
    "stray-continuation": b"\x804\x802",
    "latin1-egrave": b"\xe8",
}


def encode(text):
    return text.encode("utf-8", "surrogatepass")


def write(folder, name, data):
    (folder / name).write_bytes(data)


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    shutil.rmtree(corpus, ignore_errors=True)
    seeds = {name: encode(text) for name, text in texts.items()} | raw

    for target in ("importo", "numlett"):
        folder = corpus / target
        folder.mkdir(parents=True)
        for name, data in seeds.items():
            write(folder, name, data)

    # The answer target reads the number from two little-endian bytes, then the answer.
    folder = corpus / "risposta"
    folder.mkdir(parents=True)
    for number in (0, 42, 1000, 9999):
        prefix = number.to_bytes(2, "little")
        plain = str(number).encode()
        write(folder, f"{number}-right", prefix + plain)
        for name, data in seeds.items():
            write(folder, f"{number}-{name}", prefix + data)
        for name, data in {
            "leading-zero": b"0" + plain,
            "leading-blank": b" " + plain,
            "trailing-blank": plain + b" ",
            "trailing-nul": plain + b"\x00",
            "sign": b"+" + plain,
            "decimals": plain + b".0",
            "twice": plain + plain,
        }.items():
            write(folder, f"{number}-{name}", prefix + data)


if __name__ == "__main__":
    main()
