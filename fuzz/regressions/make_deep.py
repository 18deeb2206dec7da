#!/usr/bin/env python3
"""Writes the findings too large to keep in the repo into the folder given: nodes nested thousands of
levels deep for the loaders, values nested far deeper for the JSON writers, and a mesh file of the
largest text size holding two million vertices (its parsed document alone once took 800 MB).
Each file goes to <folder>/<target>/."""
import pathlib
import sys

NODES = 5000      # node levels: overflows the loader's recursion under AddressSanitizer
VALUES = 200000   # array levels inside a value: overflows dump()
TEXT_BYTES = 16 * 1024 * 1024  # the content root's limit for a text file


def nodes(depth):
    return '{"name": "a", "children": [' * depth + '{"name": "b"}' + "]}" * depth


def value(depth):
    return "[" * depth + "]" * depth


FILES = {
    "scene/deep_nodes.json": '{"roots": [' + nodes(NODES) + "]}",
    "prefab/deep_nodes.json": nodes(NODES),
    "form/deep_nodes.json": nodes(NODES),
    "settings_file/deep_value.json": '{"Setting.Language": ' + value(VALUES) + "}",
    "user_record/deep_member.json": '{"GoldCount": ' + value(VALUES) + "}",
    "mesh/many_values.json": '{"vertices": [' + ",".join(["[0,0,0]"] * ((TEXT_BYTES - 40) // 8)) +
    '], "triangles": []}',
}


def main():
    out = pathlib.Path(sys.argv[1])
    for name, text in FILES.items():
        path = out / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


if __name__ == "__main__":
    main()
