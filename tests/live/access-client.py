#!/usr/bin/python3
# A screen reader's view of refhost, through the client library assistive technology uses
# (libatspi): each subcommand looks at the desktop's accessibility bus and prints what it finds,
# one fact a line, for the live check to compare with what refhost itself prints.
#
#   apps                          the names of the applications on the desktop
#   path                          the roles and names from the application down to the first table
#   table R,C|R,*|R,? ...         the table's size, column headers, cells' texts and extents, whole
#                                 rows, the first cell of a row that shows a text
#   window NAME                   a window's role and states, and its fields with their labels
#   click WINDOW BUTTON           the click action of a window's button
#   alert                         the alert's name and text
#   text WINDOW FIELD             the text of a field, named by its label
#   grab WINDOW FIELD             moves the focus to a field
#   characters WINDOW FIELD       the field's first word, and whether each character lies in the
#                                 field, right of the one before, and is found at its middle
#   view NAME                     a document window's table: its header and rows, cells joined
#                                 by "|", and the rows selected
#   menus                         the menu bar: each menu and its items, with roles and keys
#   pick MENU ITEM                the click action of an item of the menu bar's menu MENU
#   tree WINDOW                   a window's tree: its items, indented, with their states
#   listen SECONDS                focus, active-descendant and window activation events, until
#                                 SECONDS pass
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

ROLE = Atspi.Role
# What a person types into: entries, and spin buttons (fields with arrows).
FIELDS = (ROLE.ENTRY, ROLE.SPIN_BUTTON)


def app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_name() == "refhost":
            return child
    sys.exit("no application named refhost on the desktop")


def children(node):
    count = node.get_child_count()
    # A table's cells are asked for by their coordinates, never walked.
    if node.get_role() in (ROLE.TABLE, ROLE.LIST_BOX, ROLE.COMBO_BOX):
        return []
    return [c for c in (node.get_child_at_index(i) for i in range(count)) if c is not None]


def find(node, test, path=None):
    path = (path or []) + [node]
    if test(node):
        return path
    for child in children(node):
        found = find(child, test, path)
        if found:
            return found
    return None


def describe(node):
    return "%s '%s'" % (node.get_role_name(), node.get_name())


def window(name):
    # A dialog or message box is named like the main frame at times; the one that waits wins.
    found = find(app(), lambda n: n.get_role() in (ROLE.DIALOG, ROLE.ALERT) and n.get_name() == name)
    found = found or find(app(), lambda n: n.get_role() == ROLE.FRAME and n.get_name() == name)
    if not found:
        sys.exit("no window named %s" % name)
    return found[-1]


def labelled_by(node):
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return relation.get_target(0).get_name()
    return ""


def bar():
    found = find(app(), lambda n: n.get_role() == ROLE.MENU_BAR)
    if not found:
        sys.exit("no menu bar")
    return found[-1]


def menu_children(node):
    return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c is not None]


def main(args):
    command = args[0]
    if command == "apps":
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            print("app %s" % (child.get_name() if child else ""))
    elif command == "path":
        found = find(app(), lambda n: n.get_role() == ROLE.TABLE)
        if not found:
            sys.exit("no table")
        for node in found:
            print("path %s" % describe(node))
    elif command == "table":
        table = find(app(), lambda n: n.get_role() == ROLE.TABLE)[-1]
        rows, cols = Atspi.Table.get_n_rows(table), Atspi.Table.get_n_columns(table)
        print("rows %d" % rows)
        print("columns %d" % cols)
        print("headers %s" % " | ".join(Atspi.Table.get_column_header(table, c).get_name() for c in range(cols)))
        for place in args[1:]:
            # R,C names a cell, R,* a whole row; a negative R counts from the end.
            r, c = place.split(",")
            r = int(r) + (rows if int(r) < 0 else 0)
            if c == "*":
                # The row header and the cells' texts, as the table command prints a row.
                texts = [Atspi.Table.get_row_header(table, r).get_name()]
                texts += [Atspi.Table.get_accessible_at(table, r, k).get_name() for k in range(cols)]
                print("row %d %s" % (r, " | ".join(t for t in texts if t)))
                continue
            if c == "?":
                # The first cell of the row that shows a text.
                c = next(k for k in range(cols) if Atspi.Table.get_accessible_at(table, r, k).get_name())
            c = int(c)
            cell = Atspi.Table.get_accessible_at(table, r, c)
            e = cell.get_extents(Atspi.CoordType.SCREEN)
            print("cell %d,%d %s '%s' at %d %d %d %d" % (r, c, cell.get_role_name(), cell.get_name(), e.x, e.y, e.width, e.height))
    elif command == "window":
        node = window(args[1])
        states = node.get_state_set()
        print("window %s%s%s" % (describe(node), " modal" if states.contains(Atspi.StateType.MODAL) else "",
                                 " active" if states.contains(Atspi.StateType.ACTIVE) else ""))
        stack = [node]
        while stack:
            n = stack.pop(0)
            for child in children(n):
                stack.append(child)
                if child.get_role() in (ROLE.ENTRY, ROLE.SPIN_BUTTON, ROLE.COMBO_BOX, ROLE.PUSH_BUTTON, ROLE.CHECK_BOX, ROLE.RADIO_BUTTON):
                    label = labelled_by(child)
                    print("control %s%s" % (describe(child), " labelled-by '%s'" % label if label else ""))
    elif command == "click":
        found = find(window(args[1]), lambda n: n.get_role() == ROLE.PUSH_BUTTON and n.get_name() == args[2])
        if not found:
            sys.exit("no button %s" % args[2])
        button = found[-1]
        print("click %s %s" % (button.get_action_name(0), button.do_action(0)))
    elif command == "alert":
        found = find(app(), lambda n: n.get_role() == ROLE.ALERT)
        if not found:
            sys.exit("no alert")
        alert = found[-1]
        text = alert.get_child_at_index(0)
        print("alert '%s' says '%s'" % (alert.get_name(), text.get_text(0, -1)))
    elif command == "text":
        found = find(window(args[1]), lambda n: n.get_role() in FIELDS and n.get_name() == args[2])
        if not found:
            sys.exit("no field %s" % args[2])
        field = found[-1]
        print("text '%s' caret %d" % (field.get_text(0, -1), field.get_caret_offset()))
    elif command == "characters":
        found = find(window(args[1]), lambda n: n.get_role() in FIELDS and n.get_name() == args[2])
        if not found:
            sys.exit("no field %s" % args[2])
        field = found[-1]
        word = field.get_string_at_offset(0, Atspi.TextGranularity.WORD)
        box = field.get_extents(Atspi.CoordType.SCREEN)
        placed, left, seen = True, box.x, []
        for i in range(field.get_character_count()):
            e = field.get_character_extents(i, Atspi.CoordType.SCREEN)
            middle = (e.x + e.width // 2, e.y + e.height // 2)
            at = field.get_offset_at_point(middle[0], middle[1], Atspi.CoordType.SCREEN)
            placed = placed and e.width > 0 and e.x >= left and box.x <= e.x and e.x + e.width <= box.x + box.width
            placed = placed and at == i
            seen.append("%d at %d,%d %dx%d finds %d" % (i, e.x, e.y, e.width, e.height, at))
            left = e.x + e.width
        print("characters word '%s' placed %s" % (word.content, placed))
        if not placed:
            print("field at %d,%d %dx%d; %s" % (box.x, box.y, box.width, box.height, "; ".join(seen)))
    elif command == "grab":
        found = find(window(args[1]), lambda n: n.get_role() in FIELDS and n.get_name() == args[2])
        if not found:
            sys.exit("no field %s" % args[2])
        print("grab %s" % found[-1].grab_focus())
    elif command == "view":
        found = find(window(args[1]), lambda n: n.get_role() == ROLE.TABLE)
        if not found:
            sys.exit("no table in %s" % args[1])
        table = found[-1]
        rows, cols = Atspi.Table.get_n_rows(table), Atspi.Table.get_n_columns(table)

        def joined(texts):
            while texts and not texts[-1]:
                texts.pop()
            return "|".join(texts)
        print("header %s" % joined([Atspi.Table.get_column_header(table, c).get_name() for c in range(cols)]))
        for r in range(rows):
            print("row %d %s" % (r, joined([Atspi.Table.get_accessible_at(table, r, c).get_name() for c in range(cols)])))
        print("selected rows %s" % " ".join(str(r) for r in Atspi.Table.get_selected_rows(table)))
    elif command == "menus":
        for menu in menu_children(bar()):
            items = ["%s '%s'%s" % (i.get_role_name(), i.get_name(),
                                    " keys %s" % i.get_key_binding(0) if i.get_n_actions() else "")
                     for i in menu_children(menu)]
            print("menu '%s': %s" % (menu.get_name(), ", ".join(items)))
    elif command == "pick":
        menus = [m for m in menu_children(bar()) if m.get_name() == args[1]]
        items = [i for m in menus for i in menu_children(m) if i.get_name() == args[2]]
        if not items:
            sys.exit("no item %s in the menu %s" % (args[2], args[1]))
        print("pick %s %s" % (items[0].get_action_name(0), items[0].do_action(0)))
    elif command == "tree":
        found = find(window(args[1]), lambda n: n.get_role() == ROLE.TREE)
        if not found:
            sys.exit("no tree in %s" % args[1])

        def walk(node, depth):
            for item in menu_children(node):
                states = item.get_state_set()
                marks = [name for name, state in (("expanded", Atspi.StateType.EXPANDED),
                                                  ("collapsed", Atspi.StateType.COLLAPSED),
                                                  ("selected", Atspi.StateType.SELECTED)) if states.contains(state)]
                print("%s%s '%s'%s" % ("  " * depth, item.get_role_name(), item.get_name(),
                                       "".join(" " + m for m in marks)))
                walk(item, depth + 1)
        walk(found[-1], 0)
    elif command == "listen":
        def heard(event):
            other = event.any_data if isinstance(event.any_data, Atspi.Accessible) else None
            print("event %s %s%s" % (event.type, describe(event.source), " -> %s" % describe(other) if other else ""),
                  flush=True)
        listener = Atspi.EventListener.new(heard)
        for kind in ("object:active-descendant-changed", "object:state-changed:focused", "window:activate"):
            listener.register(kind)
        loop = GLib.MainLoop()
        GLib.timeout_add(int(float(args[1]) * 1000), loop.quit)
        GLib.idle_add(lambda: print("listening", flush=True) and False)
        loop.run()
    else:
        sys.exit("unknown command " + command)


main(sys.argv[1:])
