#!/usr/bin/env python3
"""Writes the data table seeds: every table under content/ as text and as binary records, each
prefixed with the byte that makes the fuzz target read it as its own row type."""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = ["Entity", "Gun", "LevelConfig", "LevelRade", "Monster", "Music", "Player", "Scene", "Sound",
          "UIForm", "UISound"]


def seven_bit(value):
    value &= 0xFFFFFFFF
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def encode(kind, text):
    if kind == "int":
        return seven_bit(int(text))
    if kind == "float":
        return struct.pack("<f", float(text))
    if kind == "bool":
        return b"\x01" if text.lower() == "true" else b"\x00"
    data = text.encode("utf-8")
    return seven_bit(len(data)) + data


def main():
    for index, name in enumerate(TABLES):
        source = ROOT / "content/Assets/GameMain/DataTables" / f"{name}.txt"
        if not source.exists():
            continue
        text = source.read_bytes()
        lines = text.decode("utf-8-sig").splitlines()
        kinds = lines[2].split("\t")
        binary = bytearray()
        for line in lines[3:]:
            if not line or line.startswith("#"):
                continue
            columns = [c.strip('"') for c in line.split("\t")]
            record = encode("int", columns[1])
            for column in range(3, len(kinds)):
                record += encode(kinds[column], columns[column])
            binary += seven_bit(len(record)) + record
        for target, data in (("data_table_text", text), ("data_table_binary", bytes(binary))):
            folder = ROOT / "fuzz/corpus" / target
            folder.mkdir(parents=True, exist_ok=True)
            (folder / name).write_bytes(bytes([index]) + data)


if __name__ == "__main__":
    main()
