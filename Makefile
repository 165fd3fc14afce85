# The two commands of the README; everything else lives in tools/.
.PHONY: run test
run:
	tools/run.sh
test:
	tools/test.sh
