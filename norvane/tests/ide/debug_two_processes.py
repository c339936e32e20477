#!/usr/bin/env python3
"""A debug session between two runtime processes on the X display of the environment: the IDE
(`norvane --ide debug_driver.jex`) starts the debuggee on count.jex through its debug browser,
stops it at its breakpoint (i=3), steps over with F10 in its window (i=4), resumes with F5 to
the script's end; the debuggee's window closed, the IDE sees the browser's "Terminate" with exit
code 0. Then it connects to a runtime that was started
by hand, without the browser's token, which refuses it: the IDE shows the refusal and that
runtime never runs its script. Prints one "key value" line per finding; every wait is bounded
and every process started here is ended by its id.
  debug_two_processes.py NORVANE DRIVER SCRIPT OUT_DIR"""
import os
import subprocess
import sys

from ide_lib import Output, box_of, children, end, end_child, free_port, press, wait_until, windows_of, SCREEN


def main():
    norvane, driver, script, out = sys.argv[1:5]
    port, alone_port = free_port(), free_port()
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", DEBUG_TWO_PORT=str(port),
                       DEBUG_TWO_SCRIPT=os.path.abspath(script), DEBUG_TWO_ALONE_PORT=str(alone_port))
    environment.pop("NORVANE_DEBUG_TOKEN", None)
    started = []
    try:
        # The runtime started by hand has a token of its own, which the IDE does not know.
        alone = subprocess.Popen([norvane, "--debug", str(alone_port), "--waitIDE", "-proxy", "http://127.0.0.1:9/",
                                  os.path.abspath(script)], env=dict(environment, QT_QPA_PLATFORM="offscreen"),
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        started.append(alone)
        alone_output = Output(alone)
        ide = subprocess.Popen([norvane, "--ide", driver], env=environment, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
        started.append(ide)
        output = Output(ide)

        print("connected", "yes" if output.wait_for("connected") else "no")
        print("stopped", "yes" if output.wait_for("i=3") else "no")
        window = wait_until(lambda: (windows_of(ide.pid) or [None])[0], 20)
        print("window", window or "none")
        if not window:
            return
        press(window, "F10")
        stepped = output.wait_for("i=4", timeout=20)
        print("stepped", "yes" if stepped else "no")
        print("windowBox", box_of(window))
        if not stepped:
            return
        # The IDE's windows before the refusal could show.
        before = set(windows_of(ide.pid))
        press(window, "F5")
        print("resumed", "yes" if output.wait_for("debuggee resumed", timeout=20) else "no")
        # Its script done and the session ended, the debuggee's window is closed as a person closes it.
        for child in children(ide.pid):
            for shown in windows_of(child):
                subprocess.run(["/usr/bin/python3", os.path.join(SCREEN, "close_window.py"), shown], timeout=10)
        terminated = output.wait_for("Terminate exitCode", timeout=30)
        print("terminate", terminated.rsplit(" ", 1)[-1] if terminated else "none")

        print("alone", "connected" if output.wait_for("alone connected", timeout=20) else "not connected")
        refusal = wait_until(lambda: [w for w in windows_of(ide.pid) if w not in before], 20)
        print("refusal", "shown" if refusal else "none")
        if refusal:
            name = subprocess.run(["xdotool", "getwindowname", refusal[0]], capture_output=True, text=True,
                                  timeout=10).stdout.strip()
            print("refusalTitle", name or "none")
            print("refusalBox", box_of(refusal[0]))
        # Refused, the runtime started by hand still waits and has not run its script.
        print("aloneWaiting", "yes" if alone.poll() is None else "no")
        print("aloneRan", "yes" if alone_output.has("Debug session is established") else "no")
    finally:
        for process in reversed(started):
            left_behind = children(process.pid)
            end(process)
            for pid in left_behind:
                end_child(pid)
        with open(os.path.join(out, "run.log"), "w", encoding="utf-8") as log:
            for name, reader in (("ide", locals().get("output")), ("alone", locals().get("alone_output"))):
                if reader:
                    log.write("--- %s\n%s\n" % (name, "\n".join(reader.lines)))


if __name__ == "__main__":
    main()
