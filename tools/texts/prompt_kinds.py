#!/usr/bin/env python3
"""Checks that a message box's title and icon say the same kind of message.

Every PromptService::ask, tell and tellTranslated call in src/ whose title is one of the kinds'
words ("Information", "Error", "Warning", "Question") and whose icon is given is looked at: an
information is titled "Information" only with the information icon; an error or a warning never
shows the information or question icon; and no question (Yes and No) is titled "Information" or
"Error". Prints each call that breaks it and fails.

    prompt_kinds.py [--root DIR]     (the source folder, default: src/ beside tools/)
    prompt_kinds.py --self-test
"""
import argparse
import pathlib
import re
import sys

CALL = re.compile(r'PromptService::(ask|tell|tellTranslated)\(')


def arguments(text, start):
    """The top-level arguments of the call whose '(' ends just before `start`."""
    depth, current, found, in_string, escaped = 0, '', [], False, False
    for c in text[start:]:
        if in_string:
            current += c
            if escaped:
                escaped = False
            elif c == '\\':
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            current += c
        elif c in '([{':
            depth += 1
            current += c
        elif c in ')]}':
            if depth == 0:
                found.append(current.strip())
                return found
            depth -= 1
            current += c
        elif c == ',' and depth == 0:
            found.append(current.strip())
            current = ''
        else:
            current += c
    return found


def mismatch(title, icon, buttons):
    if title == 'Information' and icon != 'Information':
        return 'an information shows its own icon'
    if title in ('Error', 'Warning') and icon in ('Information', 'Question'):
        return f'"{title}" with the {icon.lower()} icon'
    if title in ('Information', 'Error') and 'ButtonNo' in buttons:
        return f'a question titled "{title}"'
    return None


def problems(name, text):
    for match in CALL.finditer(text):
        args = arguments(text, match.end())
        if len(args) < 3:
            continue
        title = re.search(r'"([^"]*)"', args[1])
        icon = re.search(r'PromptIcon::(\w+)', args[2])
        if not title or not icon:
            continue
        why = mismatch(title.group(1), icon.group(1), args[3] if len(args) > 3 else '')
        if why:
            line = text.count('\n', 0, match.start()) + 1
            yield f'{name}:{line}: {why}'


def self_test():
    bad = '''
      PromptService::ask(QStringLiteral("Save? OK?"), QStringLiteral("Information"), PromptIcon::Question,
                         ButtonYes | ButtonNo, ButtonYes);
      PromptService::tell(QStringLiteral("Choose (a person)"), QStringLiteral("Error"), PromptIcon::Information);
    '''
    good = '''
      PromptService::ask(QStringLiteral("Save? OK?"), QStringLiteral("Question"), PromptIcon::Question,
                         ButtonYes | ButtonNo, ButtonYes);
      PromptService::tell(QStringLiteral("No tests marked"), QStringLiteral("Information"), PromptIcon::Information);
      PromptService::tell(text, title, PromptIcon::Information);
    '''
    found = list(problems('bad.cpp', bad))
    assert len(found) == 2 and found[0].startswith('bad.cpp:2:') and found[1].startswith('bad.cpp:4:'), found
    assert not list(problems('good.cpp', good))
    print('prompt_kinds: self-test passed')
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--root', default=str(pathlib.Path(__file__).resolve().parents[2] / 'src'))
    parser.add_argument('--self-test', action='store_true')
    options = parser.parse_args()
    if options.self_test:
        return self_test()
    root = pathlib.Path(options.root)
    found = []
    for path in sorted(root.rglob('*.cpp')):
        if 'livepage' in path.parts:
            continue
        found += problems(str(path.relative_to(root)), path.read_text(encoding='utf-8', errors='replace'))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
