# The two commands: `make run` and `make test`. Both install what is missing first.
# The browser build: `make web`, `make serve-web`, `make test-web` (README, docs/PLATFORM.md).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds `make fuzz` gives each fuzz target.
FUZZ_SECONDS ?= 60
# A libspng source folder (`apt-get source libspng`) to build the PNG target's decoder with
# coverage; empty: the system's library, without.
SPNG_SOURCE ?=
FUZZ_CMAKE_ARGS = -DVELURIM_FUZZ_SPNG_SOURCE=$(SPNG_SOURCE) $(if $(SPNG_SOURCE),-DCMAKE_C_COMPILER=clang)
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# Options for `make run` (none: the intro, then the gallery).
ARGS       ?=
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8080
# Where `make serve-web` listens: localhost only; 0.0.0.0 for every network interface.
WEB_HOST   ?= localhost

.PHONY: run test setup build build-asan test-fast test-asan bench fuzz contact-sheet format clean \
        web serve-web test-web test-web-deps lint format-web layers

run: build
	./$(BUILD)/app/velurim $(ARGS)

# The layer check first: a forbidden include fails at once, before the builds.
test: layers build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELURIM_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every #include against the table of layers (tools/layercheck/layers.txt): a forbidden one is
# named by its file and line. Also a test of ctest's.
layers:
	@python3 tools/layercheck/layercheck.py

# Only the release build's tests, for a quick loop while editing.
test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Each libFuzzer target of fuzz/ for FUZZ_SECONDS, built with clang. The fuzzers work on a copy
# of the committed seed corpus in $(FUZZ_BUILD)/corpus (what they find stays out of the repo);
# an input that breaks a target is written to $(FUZZ_BUILD)/crash-* and the run fails.
fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELURIM_FUZZ=ON $(FUZZ_CMAKE_ARGS) $(CMAKE_ARGS) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_png fuzz_prefs
	@for t in png prefs; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && cp -n fuzz/corpus/$$t/* $(FUZZ_BUILD)/corpus/$$t/; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  VELURIM_QUIET=1 ./$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$t || exit 1; \
	done

# Every picture's line art by gallery group, into $(BUILD)/contact_sheet.png. Images named in
# CONTACT_SHEET_EXTRA (the interface sheet of assets/ui/contact_sheet.sh, say) go below them.
CONTACT_SHEET_EXTRA ?=
contact-sheet: build
	bash assets/pictures/contact_sheet.sh $(BUILD) $(CONTACT_SHEET_EXTRA)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# The browser build into $(WEB_BUILD)/; the C libraries it needs are built once into
# ~/.cache/velurim-web (VELURIM_WEB_CACHE), outside the clone.
web:
	@BUILD=$(BUILD) WEB_BUILD=$(WEB_BUILD) JOBS=$(JOBS) CMAKE_ARGS="$(CMAKE_ARGS)" bash scripts/web-build.sh

# Serves $(WEB_BUILD)/ on http://localhost:$(WEB_PORT), to this machine only; with
# WEB_HOST=0.0.0.0 on the machine's other addresses too (plain http: see the README).
serve-web: web
	@python3 web/serve.py $(WEB_BUILD) $(WEB_PORT) --host $(WEB_HOST)

# Drives the browser build in headless Chromium (web/test/), after the JavaScript's lint.
test-web: lint web
	@bash web/test/run.sh $(WEB_BUILD)

# The JavaScript (the page's scripts, the service worker, the browser tests) checked by eslint
# and prettier, pinned in web/test/package-lock.json; `make format-web` formats it.
lint:
	@bash web/test/lint.sh

format-web:
	@bash web/test/lint.sh --fix

# Two builds of the web libraries started together into a new private cache (scripts/web-deps-test.sh).
test-web-deps:
	@bash scripts/web-deps-test.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
