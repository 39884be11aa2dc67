#!/usr/bin/python3
"""The page in headless Chromium, against the korvan program's own numbers.

usage: browser_test.py SITE_FOLDER KORVAN_BINARY SOURCE_FOLDER OUTPUT_FOLDER

Serves SITE_FOLDER on 127.0.0.1 (web/serve.py), drives the page with
Selenium and compares what it shows and exports with `korvan --csv` on the
same problems. A screenshot of each state goes to OUTPUT_FOLDER, with
timings.txt (the page's load and update times, and the files' sizes).
Exit status 77 (CTest's skip) with one line saying why when Chromium,
its driver or Selenium is missing; any other fault fails.
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(reason):
    print(f"SKIPPED: the browser tests cannot run here: {reason}")
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service as ChromeService
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    skip("Python's selenium is missing (Debian package python3-selenium; setup/ensure-packages web)")

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    skip("chromium or chromedriver is missing (Debian packages chromium, chromium-driver; setup/ensure-packages web)")

site, korvan, source, output = sys.argv[1:5]
if not os.path.isfile(os.path.join(site, "index.html")):
    sys.exit(f"FAILED: {site}/index.html is missing: the browser is installed, so build the page first (make web)")
os.makedirs(output, exist_ok=True)
for old in os.listdir(output):  # the screenshots of this run only
    if old.endswith(".png"):
        os.remove(os.path.join(output, old))
examples = sorted(os.path.join(source, "examples", f) for f in os.listdir(os.path.join(source, "examples"))
                  if f.endswith(".dat"))
failures = []
timings = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAILED: {what}")


# ---- the program's numbers ---------------------------------------------------
MODES = {"fixed": ["--no-check"], "fixed checked": [], "accurate": ["--accurate"]}


def korvan_csv(data_file, mode):
    with tempfile.TemporaryDirectory() as folder:
        report, table = os.path.join(folder, "r.rpt"), os.path.join(folder, "r.csv")
        subprocess.run([korvan, "--no-prompt", *MODES[mode], "--csv", table, data_file, report],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(table, newline="") as f:
            return f.read()


def korvan_csv_of_document(document_text, mode):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "page.json")
        with open(path, "w") as f:
            f.write(document_text)
        return korvan_csv(path, mode)


def rows(text):
    return list(csv.DictReader(io.StringIO(text)))


# The columns whose numbers the WebAssembly build may give in other last
# bits: emscripten's libm and the elliptic integrals (Boost.Math in place
# of the host's standard library) enter the adaptive integration only, so
# the fixed stepping's values are the same bits and accurate mode's within
# 1e-12 of the position's largest value of the group; the check's and
# accurate mode's error estimates within 1e-9 of themselves.
NUMERIC_FROM = "x_in"
GROUPS = [["sigma_x_psi", "sigma_y_psi", "sigma_z_psi", "tau_yz_psi", "tau_xz_psi", "tau_xy_psi",
           "sigma_1_psi", "sigma_2_psi", "sigma_3_psi"],
          ["eps_x", "eps_y", "eps_z", "gamma_yz", "gamma_xz", "gamma_xy", "eps_1", "eps_2", "eps_3"],
          ["u_x_mils", "u_y_mils", "u_z_mils"]]


def compare_csv(page, program, mode, what):
    """Bit for bit in the fixed stepping; stated tolerances where the
    adaptive integration gives the values or the estimates ("adaptive": a
    structure that only the adaptive integration analyses, in any mode)."""
    if mode == "fixed":
        check(page == program, f"{what}: the page's CSV is not korvan's byte for byte")
        return 0.0
    a, b = rows(page), rows(program)
    check(len(a) == len(b) and list(a[0].keys()) == list(b[0].keys()), f"{what}: the CSV's rows or columns differ")
    largest = 0.0
    for ra, rb in zip(a, b):
        for key in ra:
            if key == "estimated_relative_error":
                if ra[key] != rb[key]:
                    x, y = float(ra[key]), float(rb[key])
                    check(abs(x - y) <= 1e-9 * abs(y), f"{what}: {key} {x} against korvan's {y}")
                continue
            group = next((g for g in GROUPS if key in g), None)
            if mode == "fixed checked" or group is None:
                check(ra[key] == rb[key], f"{what}: {key} {ra[key]} against korvan's {rb[key]}")
                continue
            scale = max(abs(float(rb[k])) for k in group) or 1.0
            difference = abs(float(ra[key]) - float(rb[key])) / scale
            largest = max(largest, difference)
            check(difference <= 1e-12, f"{what}: {key} {ra[key]} against korvan's {rb[key]} ({difference:.1e})")
    return largest


def document_of_page():
    return driver.execute_script("return window.korvanPage.currentDocument()")


# ---- the browser ---------------------------------------------------------------
server = subprocess.Popen([sys.executable, os.path.join(source, "web", "serve.py"), site, "0"],
                          stdout=subprocess.PIPE, text=True)
url = server.stdout.readline().split(" on ")[-1].strip()
downloads = tempfile.mkdtemp(prefix="korvan-web-")
options = webdriver.ChromeOptions()
options.binary_location = CHROMIUM
options.add_argument("--headless=new")
options.add_argument("--window-size=1280,1400")
options.add_argument("--disable-gpu")
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")  # Chromium refuses to run as root without it
options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                          "download.prompt_for_download": False})
try:
    driver = webdriver.Chrome(service=ChromeService(executable_path=DRIVER), options=options)
except Exception as error:  # noqa: BLE001 - the browser cannot start: say why and skip
    server.terminate()
    skip(f"Chromium does not start headless here: {str(error).splitlines()[0]}")
wait = WebDriverWait(driver, 20)
shot_number = 0


def screenshot(name):
    global shot_number
    shot_number += 1
    path = os.path.join(output, f"{shot_number:02d}-{name}.png")
    driver.save_screenshot(path)
    print(f"screenshot {path}")


def updates():
    return int(driver.execute_script("return Number(document.body.dataset.updates || 0)"))


def settle(before):
    """Waits for the page's next update after `before` updates."""
    wait.until(lambda d: updates() > before and d.execute_script("return !document.getElementById('results').getAttribute('aria-busy').includes('true')"))
    time.sleep(0.05)
    return updates()


def field(css):
    return driver.find_element(By.CSS_SELECTOR, css)


def type_into(element, text):
    before = updates()
    element.clear()
    element.send_keys(text)
    return settle(before)


def page_state():
    return driver.execute_script("return JSON.parse(JSON.stringify(window.korvanPage.state))")


def exported():
    return driver.execute_async_script(
        "const done = arguments[0]; window.korvanPage.exportDocuments()"
        ".then(d => done({csv: d.csv, json: d.jsonText}), e => done({error: e.message}))")


def set_mode(mode):
    before = updates()
    driver.execute_script("const s = document.getElementById('mode'); s.value = arguments[0];"
                          "s.dispatchEvent(new Event('change'))", mode)
    settle(before)


def table_values():
    return driver.execute_script(
        "return [...document.querySelectorAll('#results-table tbody tr')].map(r =>"
        " Object.fromEntries([...r.cells].map(c => [c.dataset.key, c.dataset.value])))")


try:
    # -- the page loads, with the five-layer problem analysed
    started = time.perf_counter()
    driver.get(url)
    wait.until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'") and updates() >= 1)
    first_results = time.perf_counter() - started
    navigation = driver.execute_script(
        "const t = performance.getEntriesByType('navigation')[0]; return {load: t.loadEventEnd, dom: t.domContentLoadedEventEnd}")
    timings.append(f"page load from {url}: load event {navigation['load']:.0f} ms, "
                   f"first results shown {first_results * 1000:.0f} ms after the request")
    check(navigation["load"] < 1000, f"the page loads in {navigation['load']:.0f} ms, not under 1 s")
    check(first_results < 2.0, f"the first results came {first_results:.2f} s after the request")
    check(driver.execute_script("return window.korvan.version") == subprocess.run(
        [korvan, "--version"], capture_output=True, text=True).stdout.split()[-1],
        "window.korvan.version is not the program's version")
    check(len(table_values()) > 0, "the opening problem shows no results")
    screenshot("opened")

    # -- window.korvan.analyse gives the problem as korvan's JSON writes it
    example = examples[0]
    with open(example) as f:
        problem = driver.execute_async_script(
            "const done = arguments[1]; korvan.analyse(arguments[0], {mode: 'fixed'}).then(done, e => done({error: e.message}))",
            f.read())
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([korvan, "--no-prompt", "--no-check", "--json", f"{folder}/r.json", example, f"{folder}/r.rpt"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(f"{folder}/r.json") as f:
            program_problem = json.load(f)["problems"][0]
    check(problem == program_problem, "korvan.analyse does not give the problem as korvan's JSON writes it")
    document = os.path.join(source, "examples", "three_layer_si.json")
    with open(document) as f:
        problem = driver.execute_async_script(
            "const done = arguments[1]; korvan.analyse(arguments[0]).then(done, e => done({error: e.message}))", f.read())
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([korvan, "--no-prompt", "--json", f"{folder}/r.json", document, f"{folder}/r.rpt"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(f"{folder}/r.json") as f:
            program_problem = json.load(f)["problems"][0]
    check(problem.keys() == program_problem.keys() and len(problem["positions"]) == len(program_problem["positions"])
          and problem["warnings"] == program_problem["warnings"],
          "korvan.analyse of a problem document does not give the keys, positions and warnings of korvan's JSON")

    # -- a structure typed in, checked against the program on the same problem
    set_mode("fixed")
    for selector, text in [("[data-field='/layers/0/modulus']", "450000"), ("[data-field='/layers/0/thickness']", "5.5"),
                           ("[data-field='/layers/1/poisson_ratio']", "0.38"), ("[data-field='/layers/1/thickness']", "12.25"),
                           ("[data-field='/layers/4/modulus']", "9000")]:
        type_into(field(selector), text)
    before = updates()
    driver.find_element(By.CSS_SELECTOR, "input[name=given][value=radius]").click()
    settle(before)
    type_into(field("#wheel-radius"), "5")
    type_into(field("#dual-spacing"), "13.5")
    documents = exported()
    # The page's problem document, as the library receives it, to korvan.
    program = korvan_csv_of_document(document_of_page(), "fixed")
    compare_csv(documents["csv"], program, "fixed", "the typed structure")
    shown = table_values()
    program_rows = rows(program)
    check(len(shown) == len(program_rows), "the table has not one row per position")
    for row, expected in zip(shown, program_rows):
        for key, value in row.items():
            if key in expected:
                check(float(value) == float(expected[key]), f"table {key} {value} against korvan's {expected[key]}")
    check(len(driver.find_elements(By.CSS_SELECTOR, "#results-table td.design")) == 3,
          "the three design values are not highlighted in the table")
    screenshot("typed-structure")

    # -- a general structure: a sixth layer and a shear spring, which only
    # the adaptive integration analyses
    before = updates()
    driver.find_element(By.ID, "add-layer").click()
    settle(before)
    check(len(page_state()["layers"]) == 6, "Add a layer gives no sixth layer")
    before = updates()
    driver.execute_script("const s = document.querySelector(\"[data-field='/interfaces/1']\"); s.value = 'spring';"
                          "s.dispatchEvent(new Event('change'))")
    settle(before)
    type_into(field("[data-field='/interfaces/1/stiffness']"), "500")
    general = exported()
    difference = compare_csv(general["csv"], korvan_csv_of_document(document_of_page(), "fixed"), "adaptive",
                             "a six-layer structure with a spring")
    timings.append(f"a six-layer structure with a spring: largest difference from korvan's CSV {difference:.1e} "
                   "of the group's largest value")
    check("FIXED STEPPING CANNOT ANALYSE" in driver.find_element(By.ID, "warnings").text,
          "the general structure's note is not among the warnings")
    screenshot("general-structure")
    before = updates()
    driver.find_element(By.CSS_SELECTOR, "button[aria-label='Remove layer 5']").click()
    settle(before)
    before = updates()
    driver.execute_script("const s = document.querySelector(\"[data-field='/interfaces/1']\"); s.value = 'bonded';"
                          "s.dispatchEvent(new Event('change'))")
    settle(before)
    check(len(page_state()["layers"]) == 5, "removing a layer leaves not five")

    # -- units: SI shows converted values, the library's values stay
    thickness_us = field("[data-field='/layers/0/thickness']").get_attribute("value")
    before = updates()
    driver.find_element(By.CSS_SELECTOR, "input[name=units][value=SI]").click()
    settle(before)
    thickness_si = field("[data-field='/layers/0/thickness']").get_attribute("value")
    check(thickness_si == "139.7", f"{thickness_us} in shows as {thickness_si} mm, not 139.7")
    check(field("[data-field='/layers/0/modulus']").get_attribute("value") == "3102.641",
          "450000 psi does not show as 3102.641 MPa")
    check(table_values() == shown, "switching units changed the library's values")
    check("(kPa)" in driver.find_element(By.CSS_SELECTOR, "#results-table thead").text, "the table's stresses are not in kPa")
    screenshot("units-si")
    type_into(field("[data-field='/layers/0/thickness']"), "150")
    check(abs(page_state()["layers"][0]["thickness"] - 150 / 25.4) < 1e-12, "150 mm is not taken as 150 / 25.4 in")
    before = updates()
    driver.find_element(By.CSS_SELECTOR, "input[name=units][value=US]").click()
    settle(before)
    check(field("[data-field='/layers/0/thickness']").get_attribute("value") == "5.905512",
          "150 mm does not show as 5.905512 in")

    # -- bad values: the message beside the field, and no results
    thickness = field("[data-field='/layers/1/thickness']")
    type_into(thickness, "-3")
    message = thickness.find_element(By.XPATH, "following-sibling::span[@class='message']").text
    check("THE THICKNESS OF LAYER 2 IS 0 OR LESS" in message, f"a negative thickness gets the message {message!r}")
    check(len(table_values()) == 0, "a negative thickness still shows results")
    check(driver.find_element(By.ID, "refusal").is_displayed(), "a negative thickness shows no refusal")
    screenshot("negative-thickness")
    modulus = field("[data-field='/layers/2/modulus']")
    type_into(thickness, "12")
    type_into(modulus, "20000a")
    message = modulus.find_element(By.XPATH, "following-sibling::span[@class='message']").text
    check("not a number" in message, f"a letter in a number gets the message {message!r}")
    check(len(table_values()) == 0, "a letter in a number still shows results")
    screenshot("letter-in-number")
    type_into(modulus, "20000")
    check(len(table_values()) > 0, "correcting the value brings no results back")

    # -- each example data file imported; its CSV exported and compared
    largest = {}
    for example in examples:
        name = os.path.basename(example)
        for mode in ["fixed", "fixed checked", "accurate"]:
            set_mode(mode)
            before = updates()
            field("#import-data-file").send_keys(os.path.abspath(example))
            settle(before)
            check(name in driver.find_element(By.ID, "file-message").text, f"{name} was not imported")
            documents = exported()
            check("error" not in documents, f"{name}: no export: {documents.get('error')}")
            largest[(name, mode)] = compare_csv(documents["csv"], korvan_csv(example, mode), mode, f"{name} ({mode})")
        # The time of an update after an edit, in korvan's default mode.
        set_mode("fixed checked")
        times = []
        for value in ["0.41", "0.42", "0.43", "0.44", "0.45"]:
            type_into(field("[data-field='/layers/1/poisson_ratio']"), value)
            times.append(driver.execute_script("return [window.korvanPage.timing.lastUpdateMs, window.korvanPage.timing.lastAnalysisMs]"))
        update = sorted(t[0] for t in times)[len(times) // 2]
        analysis = sorted(t[1] for t in times)[len(times) // 2]
        timings.append(f"{name}: an edit to its results shown in {update:.0f} ms (median of 5; the analysis "
                       f"{analysis:.0f} ms of it: the table's problem, checked, and the figures' two), "
                       "fixed checked mode")
        check(update < 250, f"{name}: an update took {update:.0f} ms")
        screenshot(f"imported-{name.removesuffix('.dat')}")
    # -- a problem document opened: SI values held in US units
    document = os.path.join(source, "examples", "three_layer_si.json")
    before = updates()
    field("#open-document").send_keys(os.path.abspath(document))
    settle(before)
    check("three_layer_si.json" in driver.find_element(By.ID, "file-message").text, "the problem document was not opened")
    check(len(page_state()["layers"]) == 3, "the opened document's three layers are not the page's")
    # The page holds the document's values in US units, converted by the
    # document's exact factors; korvan gives the same CSV for the page's
    # document as the page does (the adaptive integration, within 1e-12).
    with open(document) as f:
        si = json.load(f)["problems"][0]
    held = json.loads(document_of_page())["problems"][0]
    check(abs(held["layers"][0]["thickness"] - si["layers"][0]["thickness"] / 25.4) <= 1e-15 * held["layers"][0]["thickness"]
          and abs(held["layers"][0]["modulus"] - si["layers"][0]["modulus"] / 0.006894757293168361) <= 1e-9
          and abs(held["loads"][0]["load"] - si["loads"][0]["load"] / 0.0044482216152605) <= 1e-9,
          f"the opened SI document is held as {held['layers'][0]} and {held['loads'][0]}")
    difference = compare_csv(exported()["csv"], korvan_csv_of_document(document_of_page(), "fixed checked"), "adaptive",
                             "three_layer_si.json")
    timings.append(f"three_layer_si.json opened: largest difference from korvan's CSV {difference:.1e} of the group's largest value")
    screenshot("opened-document")
    for (name, mode), value in largest.items():
        if mode == "accurate":
            timings.append(f"{name} accurate mode: largest difference from korvan's CSV {value:.1e} of the group's largest value")

    # -- the buttons download what the library writes
    for old in os.listdir(downloads):
        os.remove(os.path.join(downloads, old))
    driver.find_element(By.ID, "export-csv").click()
    wait.until(lambda d: any(f.endswith(".csv") for f in os.listdir(downloads)))
    time.sleep(0.2)
    downloaded = [f for f in os.listdir(downloads) if f.endswith(".csv")][0]
    with open(os.path.join(downloads, downloaded), newline="") as f:
        check(f.read() == exported()["csv"], "the downloaded CSV is not the exported one")

    # -- a long run is cancelled: the worker ends, a new one answers
    started = time.perf_counter()
    outcome = driver.execute_async_script("""
      const done = arguments[0];
      // 1000 layers, 20 loads, 50 positions at 1e-12: some 0.3 s alone.
      const layers = Array.from({length: 1000}, (_, i) => i < 999
        ? {modulus: 100000 + 1000 * (i % 7), poisson_ratio: 0.35, thickness: 1} : {modulus: 10000, poisson_ratio: 0.45});
      const loads = Array.from({length: 20}, (_, i) => ({load: 9000, radius: 5 + i % 3, x: 7 * i, y: 3 * (i % 4)}));
      const positions = Array.from({length: 50}, (_, i) => ({x: i, y: 0, z: i * 3 + 0.5}));
      const long = {format: "korvan problem document", version: 1, units: "US", problems: [{layers, loads, positions}]};
      const run = korvan.analyseAll(JSON.stringify(long), {mode: "accurate", tolerance: 1e-12});
      setTimeout(() => korvan.cancel(), 20);
      run.then(() => done("finished"), (e) => done(e.message));""")
    check(outcome == "cancelled", f"a long run cancelled after 20 ms ended {outcome!r}")
    check(time.perf_counter() - started < 2, "cancelling took more than 2 s")
    wait.until(lambda d: d.execute_script("return korvan.version") is not None)
    check(len(table_values()) > 0 and type_into(field("[data-field='/layers/1/poisson_ratio']"), "0.4") and
          len(table_values()) > 0, "after a cancelled run the page gives no results")

    # -- a phone's width
    driver.set_window_size(390, 1600)
    time.sleep(0.3)
    check(driver.execute_script("return document.documentElement.scrollWidth <= window.innerWidth + 1"),
          "the page is wider than a phone's screen")
    screenshot("phone")
finally:
    driver.quit()
    server.terminate()
    shutil.rmtree(downloads, ignore_errors=True)

sizes = {f: os.path.getsize(os.path.join(site, f)) for f in sorted(os.listdir(site))}
timings.append("files: " + ", ".join(f"{f} {s / 1024:.1f} KiB" for f, s in sizes.items()) +
               f"; total {sum(sizes.values()) / 1024:.0f} KiB")
with open(os.path.join(output, "timings.txt"), "w") as f:
    f.write("\n".join(timings) + "\n")
print("\n".join(timings))
if failures:
    sys.exit(f"{len(failures)} checks failed")
print("the page's checks passed")
