"""A made-up src/ folder in a temporary folder, for the self-tests of the tree checks."""
import pathlib
import tempfile
import unittest


class MadeUpTree(unittest.TestCase):
    """self.src is an empty src/ folder inside self.root, gone after each test."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        self.src = self.root / 'src'
        self.src.mkdir()

    def tearDown(self):
        self.folder.cleanup()

    def code(self, name, text):
        """Writes a source file `name` under src/."""
        path = self.src / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
