# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# Options for `make run` (none: the intro, then the gallery).
ARGS       ?=

.PHONY: run test setup build build-asan test-fast test-asan bench contact-sheet format clean

run: build
	./$(BUILD)/app/velurim $(ARGS)

test: build build-asan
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

# Only the release build's tests, for a quick loop while editing.
test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Every picture's line art by gallery group, into $(BUILD)/contact_sheet.png. Images named in
# CONTACT_SHEET_EXTRA (the interface sheet of assets/ui/contact_sheet.sh, say) go below them.
CONTACT_SHEET_EXTRA ?=
contact-sheet: build
	bash assets/pictures/contact_sheet.sh $(BUILD) $(CONTACT_SHEET_EXTRA)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
