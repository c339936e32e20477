"""The projects that the IDE's walks lay ready in the user's documents, as the designer writes
them: a project file listing its files, a form's script with its controls."""

import os


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def project_file(name, files):
    """A designer project file of the name that lists the files (its folders' elements)."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<quillon fileversion="06.00.00">\n<project name="%s">\n'
            "<files>\n%s</files>\n</project>\n</quillon>\n" % (name, files))


def form_folder(*names):
    """A project file's folder of forms, listing the forms of the names (NAME.jex each)."""
    return "<formfolder>\n%s</formfolder>\n" % "".join('<form path="%s.jex" name="%s"/>\n' % (n, n) for n in names)


def lay_project(home, name, files, listing=None):
    """Lays the project ready in the folder of its name in the user's documents: the files (a
    file's name: its text) and the designer project file, which lists `listing`, by default the
    files' forms (form1.jex, form2.jex, ...). The project file's path."""
    folder = os.path.join(home, "Documents", name)
    os.makedirs(folder)
    for file, text in files.items():
        write(os.path.join(folder, file), text)
    if listing is None:
        listing = form_folder(*sorted(f[:-4] for f in files if f.startswith("form") and f.endswith(".jex")))
    project = os.path.join(folder, name + ".qdp")
    write(project, project_file(name, listing))
    return project


def form_script(controls, start_up=""):
    """The script of a form form1 of 800 x 600 as the designer writes it, with the controls'
    blocks (see `control`) and the start-up code's lines."""
    return ("Form form1 {\n\tx = 0;\n\ty = 0;\n\twidth = 800;\n\theight = 600;\n%s\n"
            "\tif (!Application.DESIGNTIME) {\n%s\t}\n}\n" % ("".join(controls), start_up))


def control(kind, name, box, title, body=""):
    """A control's block in a form's script: its place and size (x, y, width, height), its title
    and the lines of its body after them."""
    return ("\t%s %s {\n\t\tx = %d;\n\t\ty = %d;\n\t\twidth = %d;\n\t\theight = %d;\n\t\ttitle = \"%s\";\n"
            "%s\t}\n" % ((kind, name) + tuple(box) + (title, body)))
