#!/usr/bin/python3
# A client on the accessibility bus that breaks the rules, beside refhost: it speaks D-Bus itself
# (Gio, and a bare socket where it must not read), so that it can send what no client library
# would. Each subcommand prints what it found, one fact a line, and exits 1 when refhost answered
# otherwise than it must.
#
#   dialog                  the table of cases on the Sign treaty dialog: edits and reads of its
#                           field 'till the turn' with numbers out of range (the answer, and the
#                           field's text after), coordinates, actions and selections
#   table                   the table of cases on the projection's table, paths spelt otherwise
#                           than refhost spells them, and a window closed a moment before
#   compare                 the dialog's field beside a GTK3 entry (access-gtk-peer.py): the reads
#                           within the text answered alike; the edits out of range, which GTK3
#                           answers otherwise, shown beside refhost's answers
#   sweep                   every method and property of every interface of one object of each
#                           role, with extreme arguments; nothing may go unanswered
#   flood COUNT SECONDS     COUNT calls sent without waiting, spread over SECONDS at least, then
#                           read; prints when it began and ended
#   deaf SECONDS RATE       calls sent for SECONDS, RATE a second, by a client that never reads
#   ask SECONDS             a call of another client, answered in how long, again and again for
#                           SECONDS; prints the slowest
#   click DIALOG BUTTON     the click action of a dialog's button
#   repaint X Y W H         clicks at X,Y and waits until the X server's screen changes within the
#                           rectangle; prints how long it took
import os
import socket
import struct
import subprocess
import sys
import time

from gi.repository import Gio, GLib

BIG = 2**31 - 1
SMALL = -(2**31)
NULL = "/org/a11y/atspi/null"
ROOT = "/org/a11y/atspi/accessible/root"
ACC = "org.a11y.atspi.Accessible"
TIMEOUT_MS = 10000


def address():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
    return reply.unpack()[0]


class Bus:
    """The accessibility bus, spoken to directly: a call's answer, or the name of its error."""

    def __init__(self):
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.conn = Gio.DBusConnection.new_for_address_sync(address(), flags, None, None)

    def call(self, ref, interface, method, signature="", args=(), timeout=TIMEOUT_MS):
        body = GLib.Variant("(%s)" % signature, tuple(args)) if signature else None
        try:
            reply = self.conn.call_sync(ref[0], ref[1], interface, method, body, None, Gio.DBusCallFlags.NONE, timeout, None)
        except GLib.Error as error:
            remote = Gio.DBusError.get_remote_error(error)
            if remote:
                return "error:" + remote.rsplit(".", 1)[-1]
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                return "timeout"
            return "error:" + error.message
        return reply.unpack()

    def get(self, ref, interface, name):
        answer = self.call(ref, "org.freedesktop.DBus.Properties", "Get", "ss", (interface, name))
        return answer[0] if isinstance(answer, tuple) else answer

    def children(self, ref):
        answer = self.call(ref, ACC, "GetChildren")
        return answer[0] if isinstance(answer, tuple) else []

    def role(self, ref):
        return self.call(ref, ACC, "GetRoleName")[0]

    def name(self, ref):
        return self.get(ref, ACC, "Name")

    def app(self):
        for child in self.children(("org.a11y.atspi.Registry", ROOT)):
            if self.name(tuple(child)) == "refhost":
                return tuple(child)
        sys.exit("no application named refhost on the desktop")

    def walk(self, ref, depth=0):
        """Every object below ref, tables' cells and lists' items left out, with its role."""
        role = self.role(ref)
        yield ref, role
        if role in ("table", "list box", "combo box") or depth > 12:
            return
        for child in self.children(ref):
            yield from self.walk(tuple(child), depth + 1)

    def find(self, role, name=None, within=None):
        for ref, found in self.walk(within or self.app()):
            if found == role and (name is None or self.name(ref) == name):
                return ref
        sys.exit("no %s %s on the bus" % (role, name or ""))

    def text(self, ref):
        return self.call(ref, "org.a11y.atspi.Text", "GetText", "ii", (0, -1))[0]


def is_null(answer):
    return isinstance(answer, tuple) and len(answer) == 1 and isinstance(answer[0], tuple) and answer[0][1] == NULL


# Expected answers that are not values: a null reference, and the name of an error.
NULL_REF = "null"


def matches(answer, expected):
    if expected == NULL_REF:
        return is_null(answer)
    if isinstance(expected, str) and expected.startswith("error:"):
        return answer == expected
    if callable(expected):
        return expected(answer)
    return isinstance(answer, tuple) and (answer == expected or (len(answer) == 1 and answer[0] == expected))


def inside(box):
    """A rectangle that is not empty and lies within the box (x, y, w, h)."""
    def test(answer):
        if not isinstance(answer, tuple) or len(answer) != 4:
            return False
        x, y, w, h = answer
        bx, by, bw, bh = box
        return w > 0 and h > 0 and bx <= x and x + w <= bx + bw and by <= y and y + h <= by + bh
    test.__name__ = "inside the field"
    return test


def starts_in(box):
    """A rectangle that is not empty and starts within the box."""
    def test(answer):
        return isinstance(answer, tuple) and len(answer) == 4 and answer[2] > 0 and box[0] <= answer[0] < box[0] + box[2]
    test.__name__ = "starting in the field"
    return test


def run_cases(bus, cases, objects, field=None):
    """Runs a table of cases: (object, interface, method, signature, arguments, expected answer,
    the field's text before, the field's text after). A field's text is put before the case and
    read after it, once an edit queued after the case's has been made, so that nothing the case
    queued can come later."""
    failures = 0
    for number, (what, interface, method, signature, args, expected, before, after) in enumerate(cases, 1):
        ref = objects[what]
        if before is not None:
            set_field(bus, field, before)
        answer = bus.call(ref, interface, method, signature, args)
        ok = matches(answer, expected)
        told = "%s.%s%s on %s -> %s" % (interface.rsplit(".", 1)[-1], method, shown(args), what, shown(answer))
        if after is not None:
            now = field_after(bus, field, after)
            ok = ok and now == after
            told += ", text %s" % shown(now)
        print("case %d %s: %s" % (number, "ok" if ok else "FAILED (expected %s)" % shown(expected), told), flush=True)
        failures += not ok
    return failures


def shown(value, most=60):
    if callable(value):
        return value.__name__
    text = repr(value)
    return text if len(text) <= most else "%s...(%d characters)" % (text[:most], len(text))


EDIT = "org.a11y.atspi.EditableText"
TEXT = "org.a11y.atspi.Text"


def wait_until(test, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        result = test()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.02)


def set_field(bus, field, text):
    if bus.call(field, EDIT, "SetTextContents", "s", (text,)) != (True,):
        sys.exit("the field did not take %s" % shown(text))
    if not wait_until(lambda: bus.text(field) == text):
        sys.exit("the field never showed %s" % shown(text))


def settled_text(bus, field):
    """A field's text once the edits asked for before have been made: a mark is put before it,
    and looked for."""
    if bus.call(field, EDIT, "InsertText", "isi", (0, "#", 1)) != (True,):
        return bus.text(field)
    marked = wait_until(lambda: (lambda t: t if t.startswith("#") else None)(bus.text(field)))
    return marked[1:] if marked else bus.text(field)


def field_after(bus, field, expected):
    """The field's text after a case: once it reads as expected (an edit is made in the loop's
    turn, after it was answered), an edit queued after the case's own is made too, so that
    nothing the case queued can change it later: a mark put before the text, or the first
    character taken away where the field is full."""
    now = wait_until(lambda: (lambda t: t if t == expected else None)(bus.text(field)))
    if now is None:
        return bus.text(field)
    if bus.call(field, EDIT, "InsertText", "isi", (0, "#", 1)) == (True,):
        marked = "#" + expected
    elif bus.call(field, EDIT, "DeleteText", "ii", (0, 1)) == (True,):
        marked = expected[1:]
    else:
        return "the field took no mark after %s" % shown(expected)
    now = wait_until(lambda: (lambda t: t if t == marked else None)(bus.text(field)))
    return expected if now is not None else bus.text(field)


def dialog_cases(bus):
    dialog = bus.find("dialog", "Sign treaty")
    field = bus.find("spin button", "till the turn", dialog)
    objects = {
        "field": field,
        "dialog": dialog,
        "combo": bus.find("combo box", "With", dialog),
        "cancel": bus.find("push button", "Cancel", dialog),
    }
    box = bus.call(field, "org.a11y.atspi.Component", "GetExtents", "u", (0,))[0]
    ten = "0123456789"
    long_text = "x" * 30000
    cases = [
        # Inserts: a position outside the text, a length past the text's, and ones that fit.
        ("field", EDIT, "InsertText", "isi", (-1, "x", 1), False, "abc", "abc"),
        ("field", EDIT, "InsertText", "isi", (SMALL, "x", 1), False, "abc", "abc"),
        ("field", EDIT, "InsertText", "isi", (BIG, "x", 1), False, "abc", "abc"),
        ("field", EDIT, "InsertText", "isi", (4, "x", 1), False, "abc", "abc"),
        ("field", EDIT, "InsertText", "isi", (0, "xy", 3), False, "abc", "abc"),
        ("field", EDIT, "InsertText", "isi", (0, "xy", -2), False, "abc", "abc"),
        ("field", EDIT, "InsertText", "isi", (3, "x", 1), True, "abc", "abcx"),
        ("field", EDIT, "InsertText", "isi", (1, "xyz", 2), True, "abc", "axybc"),
        ("field", EDIT, "InsertText", "isi", (0, "xy", -1), True, "abc", "xyabc"),
        # Deletes: start after end, before the text, past it; and one that fits.
        ("field", EDIT, "DeleteText", "ii", (6, 2), False, ten, ten),
        ("field", EDIT, "DeleteText", "ii", (-1, 3), False, ten, ten),
        ("field", EDIT, "DeleteText", "ii", (SMALL, BIG), False, ten, ten),
        ("field", EDIT, "DeleteText", "ii", (8, 11), False, ten, ten),
        ("field", EDIT, "DeleteText", "ii", (2, 6), True, ten, "016789"),
        # The field's limit (30,000 characters) holds against a client too; the code page's
        # question marks stand for what it lacks.
        ("field", EDIT, "SetTextContents", "s", ("x" * 30001,), False, "abc", "abc"),
        ("field", EDIT, "SetTextContents", "s", (long_text,), True, "abc", long_text),
        ("field", EDIT, "InsertText", "isi", (0, "y", 1), False, long_text, long_text),
        ("field", EDIT, "DeleteText", "ii", (0, 29990), True, long_text, "x" * 10),
        ("field", EDIT, "SetTextContents", "s", ("Пакт 日本",), True, "abc", "Пакт ??"),
        ("field", EDIT, "CutText", "ii", (2, 99), False, ten, ten),
        ("field", EDIT, "PasteText", "i", (-1,), False, ten, ten),
        ("field", EDIT, "PasteText", "i", (BIG,), False, ten, ten),
        # Reads: a range is cut to the text, an offset outside it reads nothing.
        ("field", TEXT, "GetText", "ii", (SMALL, BIG), ten, ten, None),
        ("field", TEXT, "GetText", "ii", (6, 2), "", None, None),
        ("field", TEXT, "GetText", "ii", (2, -1), "23456789", None, None),
        ("field", TEXT, "GetStringAtOffset", "iu", (BIG, 0), ("", -1, -1), None, None),
        ("field", TEXT, "GetStringAtOffset", "iu", (-1, 1), ("", -1, -1), None, None),
        ("field", TEXT, "GetStringAtOffset", "iu", (3, 2**32 - 1), (ten, 0, 10), None, None),
        ("field", TEXT, "GetTextBeforeOffset", "iu", (SMALL, 0), ("", -1, -1), None, None),
        ("field", TEXT, "GetTextAfterOffset", "iu", (BIG, 0), ("", -1, -1), None, None),
        ("field", TEXT, "GetCharacterAtOffset", "i", (BIG,), 0, None, None),
        ("field", TEXT, "GetCharacterAtOffset", "i", (SMALL,), 0, None, None),
        ("field", TEXT, "GetCharacterExtents", "iu", (BIG, 0), (0, 0, 0, 0), None, None),
        ("field", TEXT, "GetCharacterExtents", "iu", (0, 99), "error:InvalidArgs", None, None),
        ("field", TEXT, "GetRangeExtents", "iiu", (SMALL, BIG, 0), starts_in(box), None, None),
        ("field", TEXT, "GetRangeExtents", "iiu", (1, 2, 0), inside(box), None, None),
        ("field", TEXT, "GetRangeExtents", "iiu", (0, 10, 3), "error:InvalidArgs", None, None),
        ("field", TEXT, "GetOffsetAtPoint", "iiu", (BIG, BIG, 1), -1, None, None),
        ("field", TEXT, "GetOffsetAtPoint", "iiu", (SMALL, SMALL, 2), -1, None, None),
        ("field", TEXT, "SetCaretOffset", "i", (BIG,), False, None, None),
        ("field", TEXT, "SetSelection", "iii", (0, -1, 2), False, None, None),
        ("field", TEXT, "AddSelection", "ii", (2, 1), False, None, None),
        ("field", TEXT, "GetSelection", "i", (BIG,), (0, 0), None, None),
        # A long field's extents are measured at once.
        ("field", TEXT, "GetRangeExtents", "iiu", (0, 1000, 0), starts_in(box), long_text, None),
        ("field", TEXT, "GetRangeExtents", "iiu", (29000, BIG, 0), lambda a: isinstance(a, tuple) and a[2] > 0, None, None),
        # Coordinates: an unknown type is refused; a point beyond any screen holds nothing.
        ("field", "org.a11y.atspi.Component", "GetExtents", "u", (3,), "error:InvalidArgs", None, None),
        ("field", "org.a11y.atspi.Component", "GetPosition", "u", (2**32 - 1,), "error:InvalidArgs", None, None),
        ("field", "org.a11y.atspi.Component", "Contains", "iiu", (BIG, BIG, 2), False, None, None),
        ("dialog", "org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu", (SMALL, SMALL, 1), NULL_REF, None, None),
        ("dialog", "org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu", (0, 0, 7), "error:InvalidArgs", None, None),
        # Actions, children and selections by numbers out of range.
        ("cancel", "org.a11y.atspi.Action", "DoAction", "i", (BIG,), False, None, None),
        ("cancel", "org.a11y.atspi.Action", "DoAction", "i", (-1,), False, None, None),
        ("cancel", "org.a11y.atspi.Action", "GetName", "i", (SMALL,), "", None, None),
        ("dialog", ACC, "GetChildAtIndex", "i", (BIG,), NULL_REF, None, None),
        ("dialog", ACC, "GetChildAtIndex", "i", (SMALL,), NULL_REF, None, None),
        ("combo", "org.a11y.atspi.Selection", "SelectChild", "i", (BIG,), False, None, None),
        ("combo", "org.a11y.atspi.Selection", "GetSelectedChild", "i", (-1,), NULL_REF, None, None),
        ("combo", "org.a11y.atspi.Selection", "IsChildSelected", "i", (SMALL,), False, None, None),
    ]
    failures = run_cases(bus, cases, objects, field)
    print("dialog cases: %d of %d answered rightly" % (len(cases) - failures, len(cases)))
    return failures


def gtk_entry(bus):
    """The GTK3 peer's entry."""
    for app in bus.children(("org.a11y.atspi.Registry", ROOT)):
        if bus.name(tuple(app)) == "gtk-peer":
            for ref, role in bus.walk(tuple(app)):
                if role in ("text", "entry"):
                    return ref
    sys.exit("no GTK3 peer with an entry on the desktop")


def compare(bus):
    """The Sign treaty dialog's field and a GTK3 entry with the same text, asked the same."""
    field = bus.find("spin button", "till the turn", bus.find("dialog", "Sign treaty"))
    entry = gtk_entry(bus)
    ten = "0123456789"
    alike = [
        (TEXT, "GetText", "ii", (0, -1)),
        (TEXT, "GetText", "ii", (2, -1)),
        (TEXT, "GetText", "ii", (6, 2)),
        (TEXT, "GetText", "ii", (3, 99)),
        (TEXT, "GetText", "ii", (4, 4)),
        (TEXT, "GetCharacterAtOffset", "i", (0,)),
        (TEXT, "GetCharacterAtOffset", "i", (9,)),
        (TEXT, "GetStringAtOffset", "iu", (3, 0)),
        (TEXT, "GetStringAtOffset", "iu", (9, 0)),
        (TEXT, "GetTextAtOffset", "iu", (5, 0)),
        (TEXT, "GetNSelections", "", ()),
        (EDIT, "InsertText", "isi", (10, "x", 1)),
        (EDIT, "DeleteText", "ii", (2, 6)),
    ]
    # GTK3 takes these and makes something of them; refhost refuses them, changing nothing.
    otherwise = [
        (EDIT, "InsertText", "isi", (-1, "x", 1)),
        (EDIT, "DeleteText", "ii", (6, 2)),
        (EDIT, "DeleteText", "ii", (8, 11)),
    ]
    failures = 0
    for cases, same in ((alike, True), (otherwise, False)):
        for interface, method, signature, args in cases:
            answers = []
            for ref in (field, entry):
                set_field(bus, ref, ten)
                answer = shown(bus.call(ref, interface, method, signature, args))
                answers.append(answer + (", text %s" % shown(settled_text(bus, ref)) if interface == EDIT else ""))
            told = "%s.%s%s: refhost %s; GTK3 %s" % (interface.rsplit(".", 1)[-1], method, shown(args), answers[0], answers[1])
            if same:
                print("compare %s: %s" % ("alike" if answers[0] == answers[1] else "DIFFER", told))
                failures += answers[0] != answers[1]
            else:
                print("compare, refused by refhost alone: %s" % told)
    return failures


def respelt(path):
    """Paths that would name the object at path, were they spelt as refhost spells it: a
    leading zero before each of its numbers, the window's number in capitals."""
    head, _, last = path.rpartition("/")
    spellings = [head + "/" + last[0] + "0" + last[1:]]
    if "_" in last:
        first, _, second = last.partition("_")
        spellings.append(head + "/" + first + "_0" + second)
    window = head.rpartition("/w")
    spellings.append(window[0] + "/w0" + window[2] + "/" + last)
    if window[2] != window[2].upper():
        spellings.append(window[0] + "/w" + window[2].upper() + "/" + last)
    return spellings


def table_cases(bus):
    app = bus.app()
    table = bus.find("table", within=app)
    cell = bus.call(table, "org.a11y.atspi.Table", "GetAccessibleAt", "ii", (0, 0))[0]
    bar = bus.find("menu bar", within=app)
    item = tuple(bus.children(tuple(bus.children(bar)[0]))[0])
    objects = {"table": table, "cell": tuple(cell), "item": item}
    TABLE = "org.a11y.atspi.Table"
    cases = [
        (TABLE, "GetAccessibleAt", "ii", (0, BIG), NULL_REF),
        (TABLE, "GetAccessibleAt", "ii", (BIG, 0), NULL_REF),
        (TABLE, "GetAccessibleAt", "ii", (SMALL, SMALL), NULL_REF),
        (TABLE, "GetAccessibleAt", "ii", (-1, 0), NULL_REF),
        (TABLE, "GetColumnHeader", "i", (BIG,), NULL_REF),
        (TABLE, "GetRowHeader", "i", (BIG,), NULL_REF),
        (TABLE, "GetRowHeader", "i", (-1,), NULL_REF),
        (TABLE, "GetIndexAt", "ii", (BIG, 0), -1),
        (TABLE, "GetIndexAt", "ii", (0, BIG), -1),
        (TABLE, "GetIndexAt", "ii", (SMALL, 0), -1),
        (TABLE, "GetRowAtIndex", "i", (BIG,), -1),
        (TABLE, "GetColumnAtIndex", "i", (SMALL,), -1),
        (TABLE, "GetRowDescription", "i", (BIG,), ""),
        (TABLE, "GetColumnDescription", "i", (SMALL,), ""),
        (TABLE, "IsSelected", "ii", (BIG, BIG), False),
        (TABLE, "IsRowSelected", "i", (SMALL,), False),
        (TABLE, "GetRowColumnExtentsAtIndex", "i", (-1,), (False, -1, -1, 1, 1, False)),
        (ACC, "GetChildAtIndex", "i", (BIG,), NULL_REF),
    ]
    failures = run_cases(bus, [("table",) + c[:4] + (c[4], None, None) for c in cases], objects)
    count = len(cases)
    # One spelling an object: the others name nothing.
    for what in ("cell", "item"):
        for path in respelt(objects[what][1]):
            answer = bus.call((objects[what][0], path), ACC, "GetRoleName")
            ok = answer == "error:UnknownObject"
            count += 1
            print("case %d %s: Accessible.GetRoleName on %s spelt %s -> %s" %
                  (count, "ok" if ok else "FAILED (expected UnknownObject)", what, path, answer))
            failures += not ok
    print("table cases: %d of %d answered rightly" % (count - failures, count))
    return failures


def stale(bus, path):
    """A window closed a moment before."""
    answer = bus.call((bus.app()[0], path), ACC, "GetRoleName")
    ok = answer == "error:UnknownObject"
    print("case %s: Accessible.GetRoleName on the window closed a moment before, %s -> %s" %
          ("ok" if ok else "FAILED (expected UnknownObject)", path, answer))
    return not ok


# The sweep: the extreme values of each basic type, and what is never sent because it would act
# as a person's command (a click, a pick) and not as a probe.
EXTREMES = {
    "i": [0, -1, BIG, SMALL, 99999999],
    "u": [0, 1, 2, 3, 2**32 - 1],
    "n": [0, -1, 2**15 - 1, -(2**15)],
    "b": [False, True],
    "s": ["", "x" * 70000],
    "d": [0.0, -1e308],
}
ACTING = {"DoAction", "SelectChild", "PasteText", "CutText"}


def arguments(method, types):
    """Each argument at each extreme with the others at their first value, and all at each."""
    firsts = [EXTREMES[t][0] for t in types]
    sets = {tuple(firsts)}
    for i, t in enumerate(types):
        for value in EXTREMES[t]:
            sets.add(tuple(firsts[:i] + [value] + firsts[i + 1:]))
    for k in range(max((len(EXTREMES[t]) for t in types), default=0)):
        sets.add(tuple(EXTREMES[t][min(k, len(EXTREMES[t]) - 1)] for t in types))
    if method in ACTING:
        # An index or offset of 0 is a real one: the action would be done.
        sets = {s for s in sets if not any(v in (0, 1) and t in "iu" for v, t in zip(s, types))}
    return sorted(sets, key=repr)


def sweep(bus):
    import xml.etree.ElementTree as ET
    app = bus.app()
    seen_roles = {}
    for ref, role in bus.walk(app):
        seen_roles.setdefault(role, ref)
    table = bus.find("table", within=app)
    seen_roles["table cell"] = tuple(bus.call(table, "org.a11y.atspi.Table", "GetAccessibleAt", "ii", (0, 0))[0])
    calls = refused = 0
    wrong = []
    for role, ref in sorted(seen_roles.items()):
        xml = bus.call(ref, "org.freedesktop.DBus.Introspectable", "Introspect")[0]
        for interface in ET.fromstring(xml).findall("interface"):
            name = interface.get("name")
            if not name.startswith("org.a11y.atspi."):
                continue
            for prop in interface.findall("property"):
                answer = bus.call(ref, "org.freedesktop.DBus.Properties", "Get", "ss", (name, prop.get("name")))
                calls += 1
                if not isinstance(answer, tuple):
                    wrong.append("%s %s.%s: %s" % (role, name, prop.get("name"), answer))
                if prop.get("access") == "read":
                    # A property only read is refused, whatever is written.
                    value = answer[0] if isinstance(answer, tuple) else 0
                    sig = prop.get("type")
                    answer = bus.call(ref, "org.freedesktop.DBus.Properties", "Set", "ssv",
                                      (name, prop.get("name"), GLib.Variant(sig, value)))
                    calls += 1
                    if not (isinstance(answer, str) and answer.startswith("error:")):
                        wrong.append("%s %s.%s written: %s" % (role, name, prop.get("name"), shown(answer)))
            for method in interface.findall("method"):
                types = [a.get("type") for a in method.findall("arg") if a.get("direction", "in") == "in"]
                if any(t not in EXTREMES for t in types) or method.get("name") == "GrabFocus":
                    continue
                for args in arguments(method.get("name"), types):
                    answer = bus.call(ref, name, method.get("name"), "".join(types), args)
                    calls += 1
                    if answer == "error:InvalidArgs":
                        refused += 1
                    elif not isinstance(answer, tuple):
                        wrong.append("%s %s.%s%s: %s" % (role, name, method.get("name"), shown(args), answer))
            # A call with the wrong signature is refused.
            for method in interface.findall("method")[:1]:
                answer = bus.call(ref, name, method.get("name"), "sss", ("a", "b", "c"))
                calls += 1
                if answer != "error:InvalidArgs":
                    wrong.append("%s %s.%s with a wrong signature: %s" % (role, name, method.get("name"), answer))
    print("sweep: %d calls on %d objects (%s), %d refused as invalid arguments, %d answered wrongly" %
          (calls, len(seen_roles), ", ".join(sorted(seen_roles)), refused, len(wrong)))
    for line in wrong[:40]:
        print("sweep: " + line)
    return len(wrong)


# A client on a bare socket: it writes D-Bus messages made once and stamped with new serials,
# and reads only when it chooses to.
class RawClient:
    def __init__(self):
        where = dict(part.split("=", 1) for part in address().split(";")[0].split(":", 1)[1].split(","))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(where["path"] if "path" in where else "\0" + where["abstract"])
        self.sock.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
        line = b""
        while not line.endswith(b"\r\n"):
            line += self.sock.recv(1)
        if not line.startswith(b"OK "):
            sys.exit("the bus refused the bare client: %r" % line)
        self.sock.sendall(b"BEGIN\r\n")
        self.serial = 0
        self.send([self.message("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello")])

    @staticmethod
    def message(destination, path, interface, member, signature="", args=()):
        m = Gio.DBusMessage.new_method_call(destination, path, interface, member)
        if signature:
            m.set_body(GLib.Variant("(%s)" % signature, tuple(args)))
        m.set_serial(1)
        return bytearray(m.to_blob(Gio.DBusCapabilityFlags.NONE))

    def send(self, messages):
        out = bytearray()
        for m in messages:
            self.serial += 1
            m[8:12] = struct.pack("<I", self.serial)
            out += m
        self.sock.sendall(out)


def flood_messages(bus):
    """A mix of calls on the projection's table and cells, cheap ones and ones with numbers out
    of range."""
    app = bus.app()
    table = bus.find("table", within=app)
    cell = tuple(bus.call(table, "org.a11y.atspi.Table", "GetAccessibleAt", "ii", (0, 0))[0])
    name = table[0]
    make = RawClient.message
    return [
        make(name, table[1], ACC, "GetRoleName"),
        make(name, cell[1], ACC, "GetState"),
        make(name, table[1], "org.a11y.atspi.Table", "GetAccessibleAt", "ii", (BIG, 3)),
        make(name, table[1], "org.a11y.atspi.Table", "GetIndexAt", "ii", (2, BIG)),
        make(name, cell[1], "org.a11y.atspi.Component", "GetExtents", "u", (0,)),
        make(name, table[1], "org.a11y.atspi.Component", "Contains", "iiu", (SMALL, BIG, 1)),
        make(name, cell[1], "org.freedesktop.DBus.Properties", "Get", "ss", (ACC, "Name")),
        make(name, app[1], ACC, "GetChildAtIndex", "i", (0,)),
    ]


def flood(bus, count, seconds):
    messages = flood_messages(bus)
    client = RawClient()
    start = time.monotonic()
    print("flooding %d calls" % count, flush=True)
    sent = 0
    while sent < count:
        batch = min(1000, count - sent)
        client.send([messages[(sent + i) % len(messages)] for i in range(batch)])
        sent += batch
        # Spread over the time asked for, so that the flood lasts while it is measured.
        ahead = start + seconds * sent / count - time.monotonic()
        if ahead > 0:
            time.sleep(ahead)
    print("sent %d calls in %.1f s" % (sent, time.monotonic() - start), flush=True)
    # What came back is read, until the bus has been quiet a while, and counted.
    client.sock.settimeout(2)
    received = bytearray()
    try:
        while True:
            chunk = client.sock.recv(1 << 20)
            if not chunk:
                break
            received += chunk
    except socket.timeout:
        pass
    answered, refused, other = kinds_of_answers(received)
    print("flood over after %.1f s: %d calls answered, %d refused as too many at once, %d other errors" %
          (time.monotonic() - start, answered, refused, other), flush=True)


def kinds_of_answers(stream):
    """The answers, the refusals of calls past their share and the other errors in a stream of
    D-Bus messages; the bus's own signals are left out."""
    answered = refused = other = 0
    at = 0
    while at + 16 <= len(stream):
        body, fields = struct.unpack_from("<I4xI", stream, at + 4)
        size = 16 + (fields + 7) // 8 * 8 + body
        kind = stream[at + 1]
        if kind == 2:
            answered += 1
        elif kind == 3:
            if b"LimitsExceeded" in stream[at:at + size]:
                refused += 1
            else:
                other += 1
        at += size
    return answered - 1, refused, other  # the bus's answer to Hello is one


def deaf(bus, seconds, rate):
    messages = flood_messages(bus)
    client = RawClient()
    start = time.monotonic()
    print("sending without reading for %d s" % seconds, flush=True)
    sent = 0
    while time.monotonic() < start + seconds:
        client.send([messages[(sent + i) % len(messages)] for i in range(100)])
        sent += 100
        ahead = start + sent / rate - time.monotonic()
        if ahead > 0:
            time.sleep(ahead)
    print("deaf client sent %d calls in %.1f s and read nothing" % (sent, time.monotonic() - start), flush=True)


def ask(bus, seconds):
    table = bus.find("table")
    slowest, count = 0.0, 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.monotonic()
        answer = bus.call(table, ACC, "GetRoleName", timeout=30000)
        took = time.monotonic() - start
        if answer != ("table",):
            print("asked: GetRoleName answered %s" % shown(answer), flush=True)
            return 1
        slowest, count = max(slowest, took), count + 1
        time.sleep(0.1)
    print("asked %d times, slowest answer %d ms" % (count, slowest * 1000), flush=True)
    return 0


def screen_region(x, y, w, h):
    """The X server's pixels in a rectangle, from a dump of its screen (xwd)."""
    dump = subprocess.run(["xwd", "-root", "-silent"], check=True, stdout=subprocess.PIPE).stdout
    header = struct.unpack(">25I", dump[:100])
    header_size, bits, line, colours = header[0], header[11], header[12], header[19]
    start = header_size + colours * 12
    step = bits // 8
    return b"".join(dump[start + row * line + x * step:start + row * line + (x + w) * step] for row in range(y, y + h))


def repaint(x, y, w, h):
    """Clicks in the middle of the rectangle."""
    before = screen_region(x, y, w, h)
    start = time.monotonic()
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
    changed = wait_until(lambda: screen_region(x, y, w, h) != before, 30)
    took = (time.monotonic() - start) * 1000
    print("%s after %d ms" % ("repainted" if changed else "not repainted", took), flush=True)
    return 0 if changed else 1


def main(args):
    command = args[0]
    if command == "repaint":
        return repaint(*map(int, args[1:5]))
    bus = Bus()
    if command == "dialog":
        return dialog_cases(bus)
    if command == "table":
        return table_cases(bus)
    if command == "path":
        print(bus.find(args[1], args[2] if len(args) > 2 else None)[1])
        return 0
    if command == "click":
        button = bus.find("push button", args[2], bus.find("dialog", args[1]))
        print("click %s" % shown(bus.call(button, "org.a11y.atspi.Action", "DoAction", "i", (0,))))
        return 0
    if command == "stale":
        return stale(bus, args[1])
    if command == "peer":
        return 0 if gtk_entry(bus) else 1
    if command == "compare":
        return compare(bus)
    if command == "sweep":
        return sweep(bus)
    if command == "flood":
        flood(bus, int(args[1]), float(args[2]))
        return 0
    if command == "deaf":
        deaf(bus, int(args[1]), int(args[2]))
        return 0
    if command == "ask":
        return ask(bus, float(args[1]))
    sys.exit("unknown command " + command)


sys.exit(1 if main(sys.argv[1:]) else 0)
