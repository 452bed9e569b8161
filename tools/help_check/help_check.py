#!/usr/bin/env python3
"""Checks the help pages against the program.

Every help topic a window names in src/ must have its page in help/; every page must be reachable
from toc.htm and listed in index.htm; every link and the style sheet must resolve inside help/;
every page must parse and have a title. The program folder's resolver installs and opens pages
under lower-case names, so a topic "ASCII_VIEW.htm" is the page help/ascii_view.htm.

Usage: help_check.py --source <src folder> --help-pages <help folder>
"""
import argparse
import html.parser
import pathlib
import re
import sys
import urllib.parse

# A topic name inside a C++ string literal.
TOPIC = re.compile(r'"([A-Za-z0-9_%]+\.htm)"')
# The live test page plug-in builds its page names from its own context numbers; its help pages
# are not part of the program's help.
PLUGIN_PAGE = re.compile(r'^livehelp', re.IGNORECASE)


def strip_comments(code):
    """The code with // and /* */ comments blanked out; string and character literals kept."""
    out = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c in '"\'':
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == '\\' else 1
            out.append(code[i:j + 1])
            i = j + 1
        elif code.startswith('//', i):
            j = code.find('\n', i)
            i = n if j < 0 else j
        elif code.startswith('/*', i):
            j = code.find('*/', i + 2)
            end = n if j < 0 else j + 2
            out.append('\n' * code.count('\n', i, end))  # keeps line numbers
            i = end
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def topics_in(source_root):
    """{page file name: [where it is named, ...]} for every topic named in code under source_root."""
    topics = {}
    root = pathlib.Path(source_root)
    for path in sorted(root.rglob('*')):
        if path.suffix not in ('.cpp', '.h') or not path.is_file():
            continue
        code = strip_comments(path.read_text(encoding='utf-8', errors='replace'))
        for match in TOPIC.finditer(code):
            name = match.group(1)
            if PLUGIN_PAGE.match(name):
                continue
            line = code.count('\n', 0, match.start()) + 1
            topics.setdefault(name.lower(), []).append(f'{path.relative_to(root.parent)}:{line} names "{name}"')
    return topics


class PageReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = ''
        self.in_title = False
        self.links = []  # (tag, target)
        self.scripts = 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == 'title':
            self.in_title = True
        elif tag == 'script':
            self.scripts += 1
        elif tag == 'a' and attrs.get('href'):
            self.links.append(('a', attrs['href']))
        elif tag == 'link' and attrs.get('href'):
            self.links.append(('link', attrs['href']))
        elif tag == 'img' and attrs.get('src'):
            self.links.append(('img', attrs['src']))

    def handle_endtag(self, tag):
        if tag == 'title':
            self.in_title = False

    def handle_data(self, data):
        if self.in_title:
            self.title += data


def read_pages(help_root):
    """{file name: PageReader} of every page, and the problems found reading them."""
    pages, problems = {}, []
    for path in sorted(pathlib.Path(help_root).glob('*.htm')):
        reader = PageReader()
        try:
            reader.feed(path.read_text(encoding='utf-8'))
            reader.close()
        except (UnicodeDecodeError, AssertionError) as error:
            problems.append(f'{path.name}: does not parse ({error})')
            continue
        if not reader.title.strip():
            problems.append(f'{path.name}: has no title')
        if reader.scripts:
            problems.append(f'{path.name}: holds a script')
        pages[path.name] = reader
    return pages, problems


def link_problems(help_root, pages):
    """Links that leave the folder or name a file that is not there; {page: pages it links to}."""
    problems, graph = [], {}
    root = pathlib.Path(help_root)
    for name, page in pages.items():
        graph[name] = set()
        for tag, target in page.links:
            parts = urllib.parse.urlsplit(target)
            if parts.scheme or parts.netloc:
                problems.append(f'{name}: links outside the help pages ({target})')
                continue
            if not parts.path:
                continue  # a place on the same page
            file = urllib.parse.unquote(parts.path)
            if '/' in file or not (root / file).is_file():
                problems.append(f'{name}: {tag} "{target}" does not resolve to a file of help/')
                continue
            if file.endswith('.htm'):
                graph[name].add(file)
    return problems, graph


def check(source_root, help_root):
    problems = []
    root = pathlib.Path(help_root)
    for path in sorted(root.iterdir()):
        if path.name != path.name.lower():
            problems.append(f'{path.name}: page names are lower case (the program installs and opens them so)')

    pages, reading = read_pages(help_root)
    problems += reading
    for required in ('toc.htm', 'index.htm'):
        if required not in pages:
            problems.append(f'{required} is missing')

    topics = topics_in(source_root)
    missing = sorted(name for name in topics if name not in pages)
    if missing:
        lines = ['help pages missing for topics the windows name (add help/<page>, link it from toc.htm '
                 'and list it in index.htm):']
        for name in missing:
            places = topics[name][:3] + ([f'{len(topics[name]) - 3} more'] if len(topics[name]) > 3 else [])
            lines.append(f'  {name}    ({"; ".join(places)})')
        problems.append('\n'.join(lines))

    linking, graph = link_problems(help_root, pages)
    problems += linking
    if 'toc.htm' in pages:
        reached, queue = {'toc.htm'}, ['toc.htm']
        while queue:
            for target in graph.get(queue.pop(), ()):
                if target not in reached:
                    reached.add(target)
                    queue.append(target)
        for name in sorted(set(pages) - reached):
            problems.append(f'{name}: not reachable from toc.htm')
    if 'index.htm' in pages:
        listed = graph.get('index.htm', set())
        for name in sorted(set(pages) - listed - {'index.htm'}):
            problems.append(f'{name}: not listed in index.htm')
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', required=True, help='the src folder')
    parser.add_argument('--help-pages', required=True, dest='help_root', help='the help folder')
    arguments = parser.parse_args(argv)
    problems = check(arguments.source, arguments.help_root)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} problem(s) with the help pages')
        return 1
    print('help pages: every topic has its page; every page is linked, listed and parses')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
