#!/usr/bin/env python3
"""Lists, for each interface language, the terms of the English table that its table lacks or leaves empty,
and the placeholders ("{[name]}", "<sprite=N>") a translation dropped, so a maintainer can top the tables up.

    tools/missing_terms.py [assets/terms]

Exits with 1 when anything is missing."""
import json
import os
import re
import sys

LANGUAGES = ["zh-TW", "zh-CN", "ja", "ko", "es", "vi", "pt", "ru"]
PLACEHOLDER = re.compile(r"\{\[[^\]]*\]\}|<sprite=\d+>")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "terms")
    with open(os.path.join(folder, "en.json"), encoding="utf-8") as f:
        english = json.load(f)
    missing_any = False
    for language in LANGUAGES:
        path = os.path.join(folder, language + ".json")
        try:
            with open(path, encoding="utf-8") as f:
                table = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{language}: cannot read {path}: {e}")
            missing_any = True
            continue
        lines = []
        for key, text in sorted(english.items()):
            own = table.get(key)
            if not isinstance(own, str) or not own:
                lines.append(f"  missing  {key}: {text}")
            elif sorted(PLACEHOLDER.findall(own)) != sorted(PLACEHOLDER.findall(text)):
                lines.append(f"  placeholders  {key}: {own}")
        for key in sorted(set(table) - set(english)):
            lines.append(f"  not in English  {key}")
        print(f"{language}: {len(lines)} to fix")
        print("\n".join(lines)) if lines else None
        missing_any = missing_any or bool(lines)
    return 1 if missing_any else 0


if __name__ == "__main__":
    sys.exit(main())
