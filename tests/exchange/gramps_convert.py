"""Converts files with Gramps, several in one start of it.

The arguments are pairs of paths: a file for Gramps to import and the Gramps
XML file to write, each pair handled by Gramps' own command-line handler as
`gramps -y -i IN -e OUT` handles one, in a new database of its own. A start
of Gramps costs about two seconds before it reads anything. Prints a line
for each pair that failed; exits 1 when one did, 2 on bad arguments.
"""

import sys

if len(sys.argv) < 3 or len(sys.argv) % 2 != 1:
    print("usage: gramps_convert.py IN OUT [IN OUT ...]", file=sys.stderr)
    sys.exit(2)

import gramps.grampsapp as app

app.build_user_paths()

from gramps.cli.arghandler import ArgHandler
from gramps.cli.argparser import ArgParser
from gramps.cli.grampscli import CLIManager
from gramps.cli.user import User
from gramps.gen.dbstate import DbState
from gramps.gen.filters import reload_custom_filters

state = DbState()
manager = CLIManager(state, True, User(auto_accept=True, quiet=True))
manager.do_reg_plugins(state, uistate=None)
reload_custom_filters()

failed = 0
for source, target in zip(sys.argv[1::2], sys.argv[2::2]):
    parser = ArgParser(["gramps", "-y", "-i", source, "-e", target])
    try:
        if parser.errors:
            raise RuntimeError(parser.errors[0])
        ArgHandler(state, parser, manager).handle_args_cli()
    except (Exception, SystemExit) as error:
        print("failed %s: %s" % (source, error), file=sys.stderr)
        failed += 1
    if state.is_open():
        state.db.close()
sys.exit(1 if failed else 0)
