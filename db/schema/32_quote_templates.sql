/*
  The one id source of the standard incidences (quote templates): the
  incidences form and the quote form's "save as" both draw from
  ORCAMENTOS_MODELOS_IDGEN. A database that lacks it gets it, and a generator
  behind the largest stored template id is moved past it, so no new template
  meets an id already taken.
*/

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS
                  WHERE RDB$GENERATOR_NAME = 'ORCAMENTOS_MODELOS_IDGEN')) THEN
    EXECUTE STATEMENT 'CREATE GENERATOR ORCAMENTOS_MODELOS_IDGEN';
END^

EXECUTE BLOCK AS
  DECLARE VARIABLE MAIOR INTEGER;
  DECLARE VARIABLE ATUAL BIGINT;
BEGIN
  SELECT COALESCE(MAX(ID), 0) FROM ORCAMENTOS_MODELOS INTO :MAIOR;
  ATUAL = GEN_ID(ORCAMENTOS_MODELOS_IDGEN, 0);
  IF (ATUAL < MAIOR) THEN
    ATUAL = GEN_ID(ORCAMENTOS_MODELOS_IDGEN, MAIOR - ATUAL);
END^

SET TERM ; ^
