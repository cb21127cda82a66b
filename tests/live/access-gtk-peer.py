#!/usr/bin/python3
# A GTK3 program beside refhost on the accessibility bus: a window with one entry, as a
# yardstick of what a toolkit's text field answers. Its name on the bus is gtk-peer.
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname("gtk-peer")
window = Gtk.Window(title="GTK peer")
entry = Gtk.Entry()
window.add(entry)
window.connect("destroy", Gtk.main_quit)
window.show_all()
print("ready", flush=True)
Gtk.main()
